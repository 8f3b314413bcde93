// CasinoConfig built from the simulator's real "/config/group/all" answer through the libcurl
// client, and the simulator's admin interface dropping a group or a key.
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "framework/core/AppInfo.h"
#include "platform/net/CurlHttpClient.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

namespace ConfigTests {
namespace {

class CasinoConfigPeerTest : public TestSupport::GameServiceFixture {
protected:
    // The simulator must be running before its base URL is read, since port 0 lets the system
    // choose a free port. The device is then made a Google one, and the cached AppInfo answers are
    // dropped so that the store is worked out again from it.
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        ASSERT_TRUE(simulator.Start()) << simulator.Error();
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator.BaseUrl());
        UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        StartRoot(simulator.BaseUrl());
        auto info = saved;
        info.manufacturer = "Google";
        Platform::DeviceInfo::SetCurrent(info);
        Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
    }
    // The device is put back before the cache is cleared, so no later test sees an answer derived
    // from the Google device.
    void TearDown() override {
        Platform::DeviceInfo::SetCurrent(saved);
        Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
        Platform::Log::SetDefaultSinkEnabled(true);
        GameServiceFixture::TearDown();
    }

    // The answer comes from a real process, so the loop runs until one of the two callbacks has
    // fired. A failed load is recorded but a configuration is still built, and building it is what
    // asks for the error dialogs.
    CasinoConfig Fetch() {
        bool loaded = false;
        std::string failure;
        service.Config->FetchConfigGroups([&] { loaded = true; }, [&](const std::string& text) { failure = text; });
        EXPECT_TRUE(RunUntil([&] { return loaded || !failure.empty(); })) << "no answer";
        EXPECT_TRUE(loaded) << failure;
        return CasinoConfig(service.Config.get());
    }

    // Requires status 204, so a misspelt group or key stops here instead of leaving the test with
    // nothing removed.
    void Remove(const nlohmann::json& what) {
        auto [status, body] = admin->Call("POST", "/config/remove", what.dump());
        ASSERT_EQ(status, 204) << body;
    }

    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    RecordingConfigDialogs dialogs;
    // Captured when the fixture is constructed, before SetUp replaces the current device.
    Platform::DeviceInfo saved = Platform::DeviceInfo::Current();
};

TEST_F(CasinoConfigPeerTest, TheSimulatorsAnswerFillsEveryFieldOfEveryGroup) {
    CasinoConfig config = Fetch();
    ExpectFixtureValues(config, Store::GooglePlay);
    EXPECT_TRUE(dialogs.bodies.empty());
}

TEST_F(CasinoConfigPeerTest, AGroupOrAKeyDroppedByTheAdminInterfaceIsMissedUntilReset) {
    // The key is dropped before the vault group, yet the vault dialog is expected first: dialogs
    // follow the build order, not the order of removal.
    Remove({{"group", "url_links"}, {"key", "instagram"}});
    Remove({{"group", "vault"}});
    CasinoConfig config = Fetch();
    EXPECT_FALSE(config.vault);
    ASSERT_TRUE(config.urlLinks);
    EXPECT_FALSE(config.urlLinks->configIsValid);
    EXPECT_EQ(config.urlLinks->SupportUrl, "https://support.example.test/");
    EXPECT_EQ(dialogs.bodies, (std::vector<std::string>{BodyNaming("vault"), BodyNaming("url_links")}));

    // Called directly because Remove insists on 204, and this second removal has to be refused.
    auto [status, body] = admin->Call("POST", "/config/remove", R"({"group":"vault"})");
    EXPECT_EQ(status, 404) << "already gone";
    admin->Reset();
    // The recorder only accumulates, so the two earlier bodies must go before the final check for
    // none.
    dialogs.bodies.clear();
    ExpectFixtureValues(Fetch(), Store::GooglePlay);
    EXPECT_TRUE(dialogs.bodies.empty());
}

} // namespace
} // namespace ConfigTests
