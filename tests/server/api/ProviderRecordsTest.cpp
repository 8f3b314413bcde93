/*
 * Reads provider replies into their records and writes them back, comparing the text that results.
 * Each row pairs a record type, erased by As into a plain function, with a reply and the expected
 * text, so one loop can serve unrelated types.
 */
#include <gtest/gtest.h>

#include "RecordWireCase.h"
#include "server/api/Families.h"

using namespace Ostrel::GameHub;
using TestSupport::As;

namespace {

using S = GameService;

TEST(ProviderRecordsTest, RepliesTravelUnderTheirWireNames) {
    // The expected text has the canonical spelling whatever the reply used: "RequestID" comes back
    // as "requestId". A member the reply lacked is left out when written, so the cancel row gains
    // no status and "{}" stays "{}".
    TestSupport::CheckRecordWireCases({
        {"launch token", As<S::ThornaxAPI::TokenResponse>(), R"({"status":"ok","token":"thx-1"})",
         R"({"status":"ok","token":"thx-1"})"},
        {"launch token in another case", As<S::ThornaxAPI::TokenResponse>(), R"({"Status":"ok","TOKEN":"thx-1"})",
         R"({"status":"ok","token":"thx-1"})"},
        {"balance", As<S::ThornaxAPI::BalanceResponse>(), R"({"status":"ok","requestId":"r"})",
         R"({"status":"ok","requestId":"r"})"},
        {"balance update", As<S::ThornaxAPI::UpdateBalanceResponse>(), R"({"status":"unauthorized","RequestID":"r"})",
         R"({"status":"unauthorized","requestId":"r"})"},
        {"cancel", As<S::ThornaxAPI::CancelResponse>(), R"({"requestId":"r"})", R"({"requestId":"r"})"},
        {"spin", As<S::ThornaxAPI::SpinResponse>(), R"({"status":"rejected","requestId":"spin-3"})",
         R"({"status":"rejected","requestId":"spin-3"})"},
        {"everi token", As<S::EveriToken::EveriGetTokenResponse>(), R"({"status":"ok","token":"evr-1"})",
         R"({"status":"ok","token":"evr-1"})"},
        {"play'n go token", As<S::PlayNGoToken::PlayNGoTokenResponse>(), R"({"status":"ok","token":"png-1"})",
         R"({"status":"ok","token":"png-1"})"},
        {"nothing sent", As<S::PlayNGoToken::PlayNGoTokenResponse>(), "{}", "{}"},
    });
}

} // namespace
