#pragma once
// Family calls through the real libcurl client against the simulator's default game-hub routes.
#include <gtest/gtest.h>

#include <memory>

#include "platform/net/CurlHttpClient.h"
#include "server/api/Families.h"
#include "server/core/GameServiceFixture.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

namespace TestSupport {

class SimulatorFixture : public GameServiceFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(simulator.Start()) << simulator.Error();
        admin = std::make_unique<SimulatorAdmin>(simulator.BaseUrl());
        UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        StartRoot(simulator.BaseUrl());
    }

    // Waits (bounded) for the one callback of a call; a failure text fails the test.
    template <class U>
    const U& Await(CallOutcome<U>& outcome) {
        EXPECT_TRUE(RunUntil([&] { return outcome.Calls() > 0; })) << "no callback arrived";
        EXPECT_EQ(outcome.failures, 0) << outcome.failure;
        if (!outcome.record) {
            ADD_FAILURE() << "no record";
            outcome.record.emplace();
        }
        return *outcome.record;
    }

    std::string LastUrl() const {
        auto requests = admin->Requests();
        return requests.empty() ? std::string{} : requests.back().url;
    }

    PeerProcess simulator{"simulator.js", {"--port", "0"}};
    std::unique_ptr<SimulatorAdmin> admin;
};

} // namespace TestSupport
