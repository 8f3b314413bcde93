#include <gtest/gtest.h>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/FacebookHandler.h"
#include "main/ScriptDriver.h"
#include "main/SdkCommands.h"
#include "platform/sdk/Adjust.h"
#include "platform/sdk/Clipboard.h"
#include "platform/sdk/HelpCentre.h"
#include "platform/sdk/LeanplumSdk.h"
#include "platform/sdk/NativeClassBridge.h"
#include "platform/sdk/SystemBrowser.h"
#include "platform/storage/AppData.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsTemplates.h"

namespace {

using Platform::Sdk::LeanplumSdk;

class SdkCommandsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Platform::AppData::SetPath(folder.Path());
        LeanplumSdk::Reset();
        Platform::Sdk::AdjustSdk::Reset();
        Platform::Sdk::NativeClassBridge::Reset();
        Kestro::RegisterSdkScriptCommands();
    }
    void TearDown() override {
        LeanplumSdk::Reset();
        Platform::AppData::SetPath({});
    }

    std::vector<std::string> Run(const std::string& script) {
        Kestro::ScriptDriver driver;
        std::string error;
        EXPECT_TRUE(Kestro::ScriptDriver::Parse(script, driver, error)) << error;
        std::vector<std::string> out;
        for (int i = 0; i < 10 && driver.Advance(engine, [&](const std::string& s) { out.push_back(s); }); ++i)
            Frames(1);
        return out;
    }

    TestSupport::TempFolder folder;
};

TEST_F(SdkCommandsTest, TheMarketingNoticesReachTheRegisteredHandlers) {
    std::vector<bool> starts;
    std::vector<std::string> messages;
    LeanplumSdk::AddStartResponseHandler([&](bool ok) { starts.push_back(ok); });
    LeanplumSdk::AddMessageDisplayedHandler([&](const std::string& c) { messages.push_back(c); });
    auto out = Run("sdk marketing-start ok\nsdk marketing-start fail\nsdk marketing-message spring sale\n");
    EXPECT_EQ(starts, (std::vector<bool>{true, false}));
    EXPECT_EQ(messages, std::vector<std::string>{"spring sale"});
    EXPECT_NE(std::find(out.begin(), out.end(), "  marketing start notice (ok) heard by 1 handler(s)"), out.end());
}

TEST_F(SdkCommandsTest, CallsAreListedByNameWithoutTheirArguments) {
    LeanplumSdk::SetAppIdForProductionMode("app", "very-secret-key");
    auto out = Run("sdk calls\nsdk nonsense\n");
    EXPECT_NE(std::find(out.begin(), out.end(),
                        "  marketing (leanplum-outbox.jsonl): setAppIdForProductionMode"),
              out.end())
        << ::testing::PrintToString(out);
    for (const auto& line : out) EXPECT_EQ(line.find("very-secret-key"), std::string::npos);
    EXPECT_NE(std::find(out.begin(), out.end(), "  attribution (adjust-outbox.jsonl): nothing"), out.end());
    EXPECT_NE(out.back().find("usage: sdk"), std::string::npos);
}

TEST_F(SdkCommandsTest, BrowserPagesAreListedWithTheirQueryKeysOnlyAndTheClipboardsLastText) {
    namespace Browser = Platform::Sdk::SystemBrowser;
    Browser::Clear();
    Platform::Sdk::Clipboard::Clear();
    auto out = Run("sdk browser\nsdk clipboard\n");
    EXPECT_EQ(out, (std::vector<std::string>{"> sdk browser", "  browser: nothing opened", "> sdk clipboard",
                                             "  clipboard: nothing written"}))
        << ::testing::PrintToString(out);
    Browser::OpenURL("https://help.test/support?gsid=p1&username=Ann+Lee&tierrank=3#top");
    Browser::OpenURL("https://legal.test/terms");
    Platform::Sdk::Clipboard::SetText("first");
    Platform::Sdk::Clipboard::SetText("player-7");
    out = Run("sdk browser\nsdk browser\nsdk clipboard\n");
    EXPECT_EQ(out, (std::vector<std::string>{"> sdk browser", "  browser: https://help.test/support?gsid=...&username=...&tierrank=...",
                                             "  browser: https://legal.test/terms", "> sdk browser",
                                             "  browser: nothing opened", "> sdk clipboard", "  clipboard: player-7"}))
        << ::testing::PrintToString(out);
}

TEST_F(SdkCommandsTest, TheHelpCentreStartsOnTheOpenSettingsDialogAndReportsWhatItWasGivenByName) {
    using Platform::Sdk::HelpCentre;
    HelpCentre::Reset();
    HelpCentre::SetScript({Platform::Sdk::HelpCentreStatus::Initialised, 0, Platform::Sdk::HelpCentreClock::Engine});
    auto out = Run("sdk help-centre start\nsdk help-centre\nsdk help-centre start maybe\n");
    EXPECT_EQ(out, (std::vector<std::string>{"> sdk help-centre start", "  no settings dialog open", "> sdk help-centre",
                                             "  help centre: not made",
                                             "  help centre (help-centre-outbox.jsonl): nothing",
                                             "> sdk help-centre start maybe",
                                             "  usage: sdk help-centre [start [initialised|failed|never] | open]"}))
        << ::testing::PrintToString(out);

    SettingsTemplates::Register(engine);
    auto* dialog = engine.Instantiate(SettingsTemplates::kSettingsDialog)->GetComponent<SettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    out = Run("sdk help-centre start\nsdk help-centre open\nsdk help-centre\n");
    EXPECT_EQ(out, (std::vector<std::string>{
                       "> sdk help-centre start", "> sdk help-centre open", "> sdk help-centre",
                       "  help centre: initialised, views opened: 1",
                       "  help centre (help-centre-outbox.jsonl): Initialise, OpenHelpCentre {gsid, username, "
                       "tierrank, tiername}"}))
        << ::testing::PrintToString(out);

    out = Run("sdk help-centre start never\n");
    EXPECT_EQ(out, std::vector<std::string>{"> sdk help-centre start never"}) << "still waiting for the start";
    EXPECT_TRUE(dialog->HelpCentreStarting());
    HelpCentre::Reset();
    // The dialog made the analytics manager and the social-network handler on the way; neither
    // may outlive the test.
    Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::ResetInstance();
    Morrowgate::KestroCasino::FacebookHandler::ResetInstance();
}

} // namespace
