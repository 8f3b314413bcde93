#pragma once
// Calls a family operation against the scripted HTTP client and shows what went on the wire:
// verb, address and body. Answers are not scripted, so every exchange ends at once as a
// connection error and the calls are made without callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/net/FakeHttpClient.h"
#include "server/api/Families.h"
#include "server/core/GameServiceFixture.h"

namespace TestSupport {

struct RequestShape {
    const char* name;
    std::function<void(Ostrel::GameHub::GameService&)> call;
    Platform::Net::HttpVerb verb;
    std::string url;                  // after the server address
    std::optional<std::string> body;  // none: no body and no header at all
};

inline void PrintTo(const RequestShape& c, std::ostream* os) { *os << c.name; }

class RequestShapeTest : public GameServiceFixture, public ::testing::WithParamInterface<RequestShape> {
protected:
    static constexpr const char* kServer = "https://hub.test";

    void SetUp() override {
        UseHttpClient(http);
        StartRoot(kServer);
    }

    void CheckShape() {
        const auto& c = GetParam();
        c.call(service);
        auto requests = http->Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& sent = requests[0];
        EXPECT_EQ(sent.verb, c.verb);
        EXPECT_EQ(sent.url, std::string(kServer) + c.url);
        if (c.body) {
            EXPECT_EQ(sent.body, *c.body);
            ASSERT_EQ(sent.headers.size(), 1u);
            EXPECT_EQ(sent.headers[0].second, "application/json; charset=UTF-8");
        } else {
            EXPECT_EQ(sent.body, "");
            EXPECT_TRUE(sent.headers.empty());
        }
        Frames(2);
    }

    std::shared_ptr<Platform::Net::FakeHttpClient> http =
        std::make_shared<Platform::Net::FakeHttpClient>(Platform::Net::FakeHttpClient::Mode::Immediate);
};

} // namespace TestSupport
