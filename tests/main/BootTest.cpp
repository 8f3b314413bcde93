/*
 * Starts the client through Kestro::SetUpClient and checks the three ways it can end: in the lobby
 * with exit code 0, stopped in the boot scene with one logged error and exit code 1, or refused
 * before any object exists. The BootTest cases need SetUpClient to succeed and then run frames,
 * because a bad configuration shows only once the boot scene runs. The BootSettingsTest cases
 * expect it to return false with the reason in its error argument, so they build their own engine
 * and run no frame.
 */
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "framework/core/BootScene.h"
#include "framework/core/OstrelManager.h"
#include "main/Wiring.h"
#include "platform/log/Log.h"
#include "platform/storage/AppData.h"
#include "platform/storage/Resources.h"
#include "support/AppSettingsEnv.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using Ostrel::Core::BootScene;
using Ostrel::Core::OstrelManager;
using Platform::Log::Level;

class BootTest : public TestSupport::EngineFixture {
protected:
    // The resource root is shared by the whole process; a test that moved it would otherwise spoil
    // the ones after it.
    void TearDown() override { Platform::Resources::SetRoot({}); }

    // An empty configFile selects the built-in asset. A configuration error does not fail the
    // assertion here; it shows in the frames that follow.
    void Boot(const std::string& configFile = {}) {
        Kestro::ProgramOptions options;
        options.configFile = configFile;
        std::string error;
        ASSERT_TRUE(Kestro::SetUpClient(engine, options, error)) << error;
        Frames(3);
    }

    // Checks the whole stopped state: quit asked for, exit code 1, no manager, still in scene 0
    // and the boot visuals hidden. The fragment tells the causes apart.
    void ExpectStoppedWithOneError(const std::string& fragment) {
        EXPECT_TRUE(engine.QuitRequested());
        EXPECT_EQ(Kestro::ClientExitCode(engine), 1);
        EXPECT_FALSE(OstrelManager::IsInitialized());
        EXPECT_EQ(engine.ActiveSceneIndex(), 0);
        auto errors = log.Messages(Level::Error);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(fragment), std::string::npos) << errors[0];
        // Counts entries of every level, so a warning or a notice beside the error would fail too.
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_FALSE(log.Contains("s3cr3t"));
        auto* boot = engine.FindFirst<BootScene>();
        ASSERT_NE(boot, nullptr);
        EXPECT_FALSE(boot->Object().Find("BootVisuals")->ActiveSelf());
    }

    TestSupport::AppSettingsEnv appSettings;
    Platform::Log::Capture log;
    TestSupport::TempFolder folder;
};

TEST_F(BootTest, TheBuiltInAssetBootsIntoTheLobby) {
    Boot();
    // Scene 0 is the boot scene and scene 1 the lobby.
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    ASSERT_TRUE(OstrelManager::IsInitialized());
    EXPECT_EQ(OstrelManager::Instance()->Config().GameHubServer, "http://127.0.0.1:8780");
    EXPECT_EQ(engine.FindFirst<BootScene>(), nullptr);
    EXPECT_EQ(Kestro::ClientExitCode(engine), 0);
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_TRUE(log.Messages(Level::Error).empty());
}

TEST_F(BootTest, TheLobbyBringsTheSoundManagerWithItsChannels) {
    Boot();
    auto* audio = engine.FindFirst<Morrowgate::KestroCasino::AudioManager>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->sources.size(), 7u);
    EXPECT_TRUE(audio->Object().IsPersistent());
}

TEST_F(BootTest, AGivenConfigFileReplacesTheBuiltInAssetAndItsSecretsStayOutOfTheLog) {
    // The secret stands once at the top level and once inside the Android object, so both depths
    // are covered. The number 77 shows that the nested values are really read.
    auto file = folder.Write("deploy.json", R"({"GameHubServer": "https://hub.example/", "LP_Production_Key": "s3cr3t",
        "Android": {"AdjustAppToken": "s3cr3t", "secretId": 77}})");
    Boot(file.string());
    ASSERT_TRUE(OstrelManager::IsInitialized());
    EXPECT_EQ(OstrelManager::Instance()->Config().GameHubServer, "https://hub.example/");
    EXPECT_EQ(OstrelManager::Instance()->Config().Android.secretId, 77);
    EXPECT_FALSE(log.Contains("s3cr3t"));
}

TEST_F(BootTest, AMissingConfigFileStopsTheBoot) {
    Boot((folder.Path() / "absent.json").string());
    ExpectStoppedWithOneError("cannot be read");
}

TEST_F(BootTest, AMissingBuiltInAssetStopsTheBoot) {
    // The folder is empty, so the lookup of the built-in asset finds nothing.
    Platform::Resources::SetRoot(folder.Path());
    Boot();
    ExpectStoppedWithOneError("OstrelConfig not found");
}

TEST_F(BootTest, AnAssetThatIsNotJsonStopsTheBootWithoutQuotingIt) {
    // The text breaks right after the secret, where a parser message quoting its surroundings
    // would repeat it. The helper searches the log for it.
    auto file = folder.Write("bad.json", R"({"LP_Production_Key": "s3cr3t", oops})");
    Boot(file.string());
    ExpectStoppedWithOneError("not valid JSON");
}

TEST_F(BootTest, AnAssetOfTheWrongShapeStopsTheBoot) {
    // Valid JSON, but with a list where a text belongs. The message may name the key and must not
    // show the value.
    auto file = folder.Write("shape.json", R"({"GameHubServer": ["s3cr3t"]})");
    Boot(file.string());
    ExpectStoppedWithOneError("\"GameHubServer\" must be a text");
}

} // namespace

namespace {

TEST(BootSettingsTest, WithoutTheCachedUserIdKeyTheClientDoesNotStart) {
    // A null value takes the variable out of the environment until the end of the test.
    TestSupport::ScopedEnv key(Morrowgate::KestroCasino::AppBuildSettings::CACHED_USER_ID_KEY_SETTING, nullptr);
    Platform::ManualClock clock;
    Platform::Engine engine(clock);
    Kestro::ProgramOptions options;
    std::string error;
    EXPECT_FALSE(Kestro::SetUpClient(engine, options, error));
    EXPECT_NE(error.find("KESTRO_CACHED_USER_ID_KEY"), std::string::npos) << error;
    // No object was made, so the refusal comes before any scene is built.
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(BootSettingsTest, ADataFolderThatCannotBeMadeStopsTheStartInOneLine) {
    TestSupport::AppSettingsEnv appSettings;
    TestSupport::TempFolder folder;
    const auto file = folder.Write("not-a-folder", "x");
    // Two paths that cannot become folders: one is already a file, the other lies below that file.
    for (const auto& dataDir : {file, file / "below"}) {
        SCOPED_TRACE(dataDir.string());
        Platform::ManualClock clock;
        Platform::Engine engine(clock);
        Platform::Log::Capture log;
        Kestro::ProgramOptions options;
        options.dataDir = dataDir.string();
        std::string error;
        EXPECT_FALSE(Kestro::SetUpClient(engine, options, error));
        EXPECT_NE(error.find("the data folder " + dataDir.string() + " cannot be made"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(log.Entries().empty()) << "the reason is said once, by the caller";
        EXPECT_EQ(engine.ObjectCount(), 0u);
    }
    // The data path is process-wide and is cleared for the tests that follow.
    Platform::AppData::SetPath({});
}

TEST(BootSettingsTest, ATestHostsCertificateThatCannotBeReadStopsTheStart) {
    TestSupport::AppSettingsEnv appSettings;
    TestSupport::TempFolder folder;
    Platform::ManualClock clock;
    Platform::Engine engine(clock);
    Kestro::ProgramOptions options;
    // A usable data folder, so that the certificate is the only thing left to refuse.
    options.dataDir = (folder.Path() / "data").string();
    options.testHostsCert = folder.Write("hosts.pem", "not a certificate").string();
    std::string error;
    EXPECT_FALSE(Kestro::SetUpClient(engine, options, error));
    EXPECT_EQ(error, "--test-hosts: " + options.testHostsCert + " holds no PEM certificate");
    EXPECT_EQ(engine.ObjectCount(), 0u);
    Platform::AppData::SetPath({});
}

} // namespace
