// The profile, the per-user data and the displayed balance against the game-hub simulator: a
// guest sign-in stand-in, the profile fetch, the live socket's balance messages and the bank.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ProfileEvents.h"
#include "app/App.h"
#include "app/BalanceManager.h"
#include "app/UserDataKeys.h"
#include "events/app/PopKnownValueHiddenDisplayBank.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "server/api/KeyValueStoreAPI.h"
#include "server/api/UserRecords.h"
#include "server/core/GameServiceFixture.h"
#include "server/socket/SocketIoManager.h"
#include "support/AppSettingsEnv.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

namespace AppTests {
namespace {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::BalanceManager;
using Morrowgate::KestroCasino::UserDataKeys;
using State = Morrowgate::KestroCasino::SocketIoManager::SocketConnectionState;
using KeyValueStoreAPI = Ostrel::GameHub::GameService::KeyValueStoreAPI;

// A simulator process plays the server and is reached in two ways. The app talks to it over HTTP
// and the live socket, while the admin client changes balances and lists received requests behind
// the app's back. Tests sign in, let the server act, then run frames until the app's state has
// caught up.
class BalanceScenarioTest : public TestSupport::GameServiceFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        // The dictionary is static and outlives each test, so it is emptied here and again in
        // TearDown to keep one player's data out of the next test.
        KeyValueStoreAPI::UserDataDict.clear();
        // Port 0 asks for any free port, so the address is known only once the process has
        // started; everything below takes it from BaseUrl().
        simulator = std::make_unique<TestSupport::PeerProcess>("simulator.js", std::vector<std::string>{"--port", "0"});
        // A failed assertion leaves SetUp early with app and manager still null, which is why
        // TearDown checks both before destroying them.
        ASSERT_TRUE(simulator->Start()) << simulator->Error();
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator->BaseUrl());
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        // The root is started on the simulator's address and given the real HTTP client before the
        // app is initialised, so the app finds both in place.
        StartRoot(simulator->BaseUrl());
        UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        App::Initialize();
        app = App::Instance();
        ASSERT_NE(app, nullptr);
        manager = BalanceManager::Instance();
        // The balance helper hears the socket from its first frame.
        Frames(1);
    }
    void TearDown() override {
        // The app and the manager are destroyed, and one more frame is run, while the test's
        // settings and the base fixture are still in place.
        if (app) app->Object().Destroy();
        if (manager) manager->Object().Destroy();
        Frames(1);
        KeyValueStoreAPI::UserDataDict.clear();
        Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        GameServiceFixture::TearDown();
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    // What sign-in does before the lobby: a guest session, the profile, the player's data and
    // the live socket.
    void SignInAsGuest() {
        // Three states are told apart: no value means no answer yet, an empty string means a
        // failure or an answer without a hash, and text means success. A failed sign-in therefore
        // ends the wait at once and is caught by the check after it.
        std::optional<std::string> hash;
        app->GameService()->User->AuthGuest(
            [&](const auto&, const auto& answer) { hash = answer ? answer->Hmac.value_or("") : ""; },
            [&](const auto&, const std::string& m) { ADD_FAILURE() << m; hash = ""; });
        ASSERT_TRUE(RunUntil([&] { return hash.has_value(); }));
        ASSERT_FALSE(hash->empty());
        // The hash is handed to the app before the profile is fetched, and the same hash opens the
        // socket at the end, so both speak for the same guest.
        app->SetAuthHash(*hash);
        bool fetched = false;
        // On failure fetched stays false, so the wait below fails too and the sign-in goes no
        // further. These assertions return from this helper alone; the calling test carries on.
        app->FetchMe([&] { fetched = true; }, [&](const std::string& m) { ADD_FAILURE() << m; });
        ASSERT_TRUE(RunUntil([&] { return fetched; }));
        app->FetchUserData();
        ASSERT_TRUE(RunUntil([&] { return app->IsUserDataLoaded(); }));
        app->SocketIo()->Connect(simulator->BaseUrl(), *hash, true);
        ASSERT_TRUE(RunUntil([&] { return app->SocketIo()->SocketState() == State::CONNECTED; }));
    }

    // The server changes the player's coins and pushes the balance message.
    void ServerCredits(int64_t coins, const std::string& reason) {
        // The player is picked by the app's current hash, so this works only after SignInAsGuest.
        nlohmann::json body{{"hash", app->AuthHash()}, {"coins", coins}, {"reason", reason}};
        auto [status, reply] = admin->Call("POST", "/balance", body.dump());
        ASSERT_EQ(status, 200) << reply;
        // One delivery means exactly one socket got the message. Zero would leave the following
        // wait for coins without a push to wait for.
        ASSERT_EQ(nlohmann::json::parse(reply).at("delivered"), 1) << reply;
    }
    bool WaitForCoins(int64_t coins) {
        // The profile may be absent, so it is tested before its coins are read.
        return RunUntil([&] { return app->UserInfo() && app->UserInfo()->Coins == coins; });
    }
    // Counts 60 frames to the second. The added half rounds to the nearest frame, so 1.2 seconds
    // gives 72 frames even if the product falls slightly short of 72.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    std::unique_ptr<TestSupport::PeerProcess> simulator;
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    TestSupport::AppSettingsEnv appSettings;
    App* app = nullptr;
    BalanceManager* manager = nullptr;
    ProfileEvents heard;

private:
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

TEST_F(BalanceScenarioTest, APurchaseIsBankedAndShowsOnlyWhenReleased) {
    SignInAsGuest();
    // The starting coins are the server's choice, so every later expectation is relative to this
    // value.
    const int64_t start = app->UserInfo()->Coins;
    ASSERT_GT(start, 0);
    EXPECT_EQ(manager->DisplayedBalance(), start);

    ServerCredits(600000, "purchase");
    ASSERT_TRUE(WaitForCoins(start + 600000));
    Seconds(2);
    // The profile already holds the 600000 but the display does not: a purchase goes to the hidden
    // bank until it is released.
    EXPECT_EQ(manager->DisplayedBalance(), start);
    EXPECT_TRUE(heard.Heard("PUSH_DISPLAY_BANK_KNOWN_VALUE 600000"));

    // A win meanwhile shows at once; the purchase stays hidden.
    ServerCredits(1000, "balance_change_win");
    ASSERT_TRUE(WaitForCoins(start + 601000));
    Seconds(2);
    // The display is the profile's coins less the bank: start + 601000 - 600000 = start + 1000.
    EXPECT_EQ(manager->DisplayedBalance(), start + 1000);

    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::PopKnownValueHiddenDisplayBank(600000));
    // Half a second falls inside the count-up, so the value must lie strictly between the old and
    // the new display. The further 1.2 seconds are enough to finish it.
    Seconds(0.5);
    EXPECT_GT(manager->DisplayedBalance(), start + 1000);
    EXPECT_LT(manager->DisplayedBalance(), start + 601000);
    Seconds(1.2);
    EXPECT_EQ(manager->DisplayedBalance(), start + 601000);
    EXPECT_TRUE(heard.Heard("BALANCE_INCREASE " + std::to_string(start + 601000)));

    // The server's profile agrees with what the socket said.
    bool fetched = false;
    // No failure callback is passed; a failed fetch would show as the wait below not being met.
    app->FetchMe([&] { fetched = true; }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return fetched; }));
    EXPECT_EQ(app->UserInfo()->Coins, start + 601000);
    EXPECT_TRUE(heard.Heard("USER_PROFILE_UPDATED"));
}

TEST_F(BalanceScenarioTest, EachPlayersDataIsKeptApartOnTheServer) {
    SignInAsGuest();
    // A copy is taken, because the second sign-in replaces the profile it comes from.
    const auto firstId = app->UserInfo()->ID;
    app->SetUserData(UserDataKeys::AUDIO, "0", false);
    app->SetUserData(UserDataKeys::TUTORIAL, "true", true);
    ASSERT_TRUE(RunUntil([&] {
        int writes = 0;
        // Adds 1 for each request on that path. Both calls above must reach the server, although
        // their last arguments differ.
        for (const auto& r : admin->Requests()) writes += r.path == "/setuserdata";
        return writes == 2;
    }));
    // The simulator can list a write before its answer is back at the client, so 30 more frames
    // are run before the data is fetched again.
    Seconds(0.5);
    app->FetchUserData();
    ASSERT_TRUE(RunUntil([&] { return app->IsUserDataLoaded(); }));
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict[UserDataKeys::AUDIO], "0");
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict[UserDataKeys::TUTORIAL], "true");

    // Another guest starts with nothing stored, and its first profile is a user change.
    heard.lines.clear();
    // Without this, the wait for CONNECTED in the second sign-in could be met by the first
    // player's socket.
    app->SocketIo()->Disconnect(true);
    SignInAsGuest();
    EXPECT_NE(app->UserInfo()->ID, firstId);
    EXPECT_TRUE(heard.Heard("USER_CHANGED"));
    EXPECT_TRUE(KeyValueStoreAPI::UserDataDict.empty());
}

} // namespace
} // namespace AppTests
