// What a game page and the game descriptors hand the web game host: the page's batch envelope,
// the bet lines, the page address's origin and the launch data. A decoded envelope encodes back
// to itself; read bet lines write back to the same list; an origin is "http(s)://host[:port]".
#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "games/BridgeScript.h"
#include "games/GameAddress.h"
#include "games/PageBatch.h"
#include "games/TrustedOrigins.h"
#include "games/WebviewHelper.h"

namespace {

using namespace Morrowgate::KestroCasino;

void Envelope(const std::string& text) {
    auto batch = PageBatch::Decode(text, "n1");
    if (!batch) return;
    Fuzz::Check(batch->seq > 0, "a batch without a positive sequence number was taken");
    auto again = PageBatch::Decode(nlohmann::json{{"nonce", "n1"}, {"seq", batch->seq}, {"data", batch->data}}.dump(), "n1");
    Fuzz::Check(again && again->seq == batch->seq && again->data == batch->data, "a batch does not encode back to itself");
    Fuzz::Check(!PageBatch::Decode(text, "n2"), "a batch of another launch was taken");
}

void Betlines(const std::string& text) {
    auto lines = BridgeScript::ParseBetlines(text);
    if (!lines) return;
    std::string joined;
    for (size_t i = 0; i < lines->size(); ++i) joined += (i ? "," : "") + std::to_string((*lines)[i]);
    auto again = BridgeScript::ParseBetlines(joined);
    Fuzz::Check(again && *again == *lines, "bet lines do not write back to the same list");
    for (auto line : *lines) Fuzz::Check(line >= 0, "a bet line is negative");
}

void Origins(const std::string& text) {
    const std::string origin = GameAddress::Origin(text);
    if (!origin.empty()) {
        Fuzz::Check(origin.rfind("http://", 0) == 0 || origin.rfind("https://", 0) == 0, "an origin of another scheme");
        Fuzz::Check(origin.find_first_of("/?#@", origin.find("://") + 3) == std::string::npos, "an origin with a path");
    }
    static const TrustedOrigins production({"example.test"}, true);
    if (production.IsTrusted(text)) {
        std::string scheme = text.substr(0, 8);
        for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Fuzz::Check(scheme == "https://", "production trusted an origin that is not https");
    }
    (void)GameAddress::SchemeAndHost(text);
    (void)WebviewHelper::ParseInceptionData(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(Fuzz::Text(data, size));
    Envelope(text);
    Betlines(text);
    Origins(text);
    return 0;
}
