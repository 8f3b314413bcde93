#pragma once
// Family calls through the real libcurl client against the game-hub simulator's default routes.
#include <gtest/gtest.h>

#include <memory>

#include "platform/net/CurlHttpClient.h"
#include "server/api/Families.h"
#include "server/core/GameServiceFixture.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

namespace TestSupport {

class FamilyPeerFixture : public GameServiceFixture {
protected:
    using GS = Ostrel::GameHub::GameService;

    void SetUp() override {
        ASSERT_TRUE(simulator.Start()) << simulator.Error();
        admin = std::make_unique<SimulatorAdmin>(simulator.BaseUrl());
        UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        StartRoot(simulator.BaseUrl());
    }

    template <class U>
    void Await(CallOutcome<U>& outcome) {
        ASSERT_TRUE(RunUntil([&] { return outcome.Calls() > 0; })) << "no callback arrived";
        EXPECT_EQ(outcome.Calls(), 1);
        EXPECT_TRUE(outcome.onMainThread);
    }

    // Signs in as a guest, a new one without a user id; the reply carries the session hash and
    // the user id.
    GS::UserAPI::AuthResponse SignIn(std::optional<std::string> userId = std::nullopt) {
        CallOutcome<GS::UserAPI::AuthResponse> outcome;
        GS::UserAPI::AuthRequest request(std::nullopt);
        request.userID = std::move(userId);
        service.User->Auth(request, outcome.Success(), outcome.Fail());
        Await(outcome);
        EXPECT_TRUE(outcome.record) << outcome.failure;
        return outcome.record.value_or(GS::UserAPI::AuthResponse{});
    }

    PeerProcess simulator{"simulator.js", {"--port", "0"}};
    std::unique_ptr<SimulatorAdmin> admin;
};

} // namespace TestSupport
