// The lobbyart script commands on a lobby scene's art against the simulator's art server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "games/bundles/DownloadAssetBundles.h"
#include "main/LobbyArtCommands.h"
#include "main/ScriptDriver.h"
#include "platform/bundles/BundleDownloader.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/ContentBundleCache.h"
#include "support/EngineFixture.h"
#include "support/PeerProcess.h"
#include "support/TempFolder.h"

using namespace Kestro;

namespace {

// Runs the lobbyart commands on a scene made by BuildLobbyArtScene, with bundles fetched over HTTP
// from a simulator process. The test points the scene's downloader at the simulator and at a
// temporary bundle folder, lets one frame pass and then runs the script. Run alternates frames,
// script steps and short sleeps and gathers the printed lines in out, where Printed looks for
// fragments. TearDown resets the content bundle cache, which is shared beyond a single test.
class LobbyArtCommandsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        RegisterLobbyArtScriptCommands();
    }
    void TearDown() override {
        Frames(1);
        Platform::ContentBundleCache::ResetForTests();
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    // Runs the script in real time between frames (the downloads are real), within a limit.
    void Run(const std::string& script) {
        ScriptDriver driver;
        std::string error;
        ASSERT_TRUE(ScriptDriver::Parse(script, driver, error)) << error;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!driver.Finished() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            driver.Advance(engine, [this](const std::string& line) { out.push_back(line); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(driver.Finished()) << "the script did not end";
    }

    bool Printed(const std::string& fragment) const {
        for (const auto& line : out)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> out;
};

TEST_F(LobbyArtCommandsTest, WithoutTheLobbySceneOrAVersionNothingRuns) {
    Run("lobbyart run 1 holiday\n");
    EXPECT_TRUE(Printed("the lobby scene carries no downloader"));
    // The same test goes on with a scene, so the missing version is now what stops the command and
    // no longer the missing downloader.
    BuildLobbyArtScene();
    Frames(1);
    Run("lobbyart run\nlobbyart dance\n");
    EXPECT_TRUE(Printed("usage: lobbyart run VERSION [THEME]"));
    EXPECT_TRUE(Printed("usage: lobbyart run VERSION [THEME] | show"));
}

TEST_F(LobbyArtCommandsTest, ARunPrintsEachStepAndWhatWasApplied) {
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    ASSERT_TRUE(simulator.Start()) << simulator.Error();
    TestSupport::TempFolder temp;
    auto* downloader = BuildLobbyArtScene();
    downloader->serverAddress = simulator.BaseUrl() + "/";
    // The bundle cache lies in this test's own temporary folder, so it starts empty and the steps
    // have to report "downloaded". Address and downloader are both set before the scene's first
    // frame.
    downloader->SetBundleDownloader(std::make_shared<Platform::Bundles::BundleDownloader>(
        engine, std::make_shared<Platform::Net::CurlHttpClient>(), Platform::Bundles::BundleCache(temp.Path() / "bundles")));
    Frames(1);

    Run("lobbyart run 1 Holiday\n");

    // Each fragment is looked up on its own and named on failure, so a missing step shows up by
    // its text. The order of the lines is not checked.
    for (const char* line : {"skeleton animations: downloaded", "lobby theme assets: downloaded", "banners: downloaded",
                             "glows: downloaded", "theme pictures: 13 topBarBG", "lobby music: theme_audio at 12%",
                             "banner: MachineBanner_SkeletonData; event banner: EventBanner_SkeletonData",
                             "glows loaded: yes"})
        EXPECT_TRUE(Printed(line)) << line;
    // The simulator and the temporary folder are locals and end with this scope, before TearDown
    // runs its frame. The downloader is therefore destroyed while both still exist.
    downloader->Object().Destroy();
}

} // namespace
