// The lobby's sound toggle and the settings dialog switching the sound in turns, over the
// application object that loads and stores the player's setting.
#include <gtest/gtest.h>

#include <regex>

#include "SettingsFixture.h"
#include "audio/AudioManager.h"
#include "audio/AudioToggleWidget.h"
#include "lobby/components/SpriteToggle.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace AppTests {
namespace {

using Morrowgate::KestroCasino::AudioManager;
using Morrowgate::KestroCasino::AudioToggleWidget;
using Platform::GameObject;

// Compares three views of one setting: the mute in AudioManager, the widget's own flag and the
// pictures the widget drives.
class SoundToggleSettingsTest : public SettingsFixture {
protected:
    Build TheBuild() const override { return {false, LoginType::Guest}; }

    // These stay null until MakeToggle runs. The engine's object tree owns what they point to, so
    // nothing here deletes them.
    GameObject* toggleObject = nullptr;
    AudioToggleWidget* widget = nullptr;
    SpriteToggle* pictures = nullptr;

    void MakeToggle() {
        engine.BuildTree([&] {
            toggleObject = GameObject::Create("SoundToggle");
            toggleObject->Transform().anchoredPosition = {-860, 440};
            toggleObject->AddComponent<Platform::UI::Image>()->SetSprite(Platform::UI::Sprite::Create("sound", 100, 100));
            auto* button = toggleObject->AddComponent<Platform::UI::Button>();
            widget = toggleObject->AddComponent<AudioToggleWidget>();
            // The widget pointer is captured by value, so the listener does not depend on the
            // local names of this builder.
            button->AddListener([w = widget] { w->OnButtonPressed(); });
            pictures = GameObject::Create("Pictures", toggleObject)->AddComponent<SpriteToggle>();
            pictures->onSprite = GameObject::Create("On", &pictures->Object())->AddComponent<Platform::UI::Image>();
            pictures->offSprite = GameObject::Create("Off", &pictures->Object())->AddComponent<Platform::UI::Image>();
            // The widget reaches its pictures through this list, which is filled by hand here; the
            // tests read the result back with Describe().
            widget->toggles.push_back(pictures);
            return toggleObject;
        });
        // The toggle gets its first frame before any player data exists, which is the starting
        // point both tests build on.
        Frames(1);
    }
    // The values of "settings.audio" the application object sent to the server, in order.
    std::vector<std::string> StoredOnServer() const {
        // The "re" delimiter is needed because the pattern itself contains a parenthesis followed
        // by a quote, which would end a plain raw string. A body holding "value":"0" yields 0.
        static const std::regex value(R"re("value"\s*:\s*"([^"]*)")re");
        std::vector<std::string> out;
        for (const auto& request : http->Requests()) {
            if (Platform::Net::FakeHttpClient::PathOf(request.url) != "/setuserdata") continue;
            if (request.body.find("settings.audio") == std::string::npos) continue;
            std::smatch match;
            // A body with no readable value is kept with a leading "?", so it breaks the
            // comparison and shows itself instead of vanishing from the list.
            out.push_back(std::regex_search(request.body, match, value) ? match[1].str() : "?" + request.body);
        }
        return out;
    }
    // Answers the data load and waits until the application object has taken it.
    void LoadPlayerData(const std::string& stored) {
        // The answer is queued before the fetch so that CompleteAll has something to deliver. The
        // stored text is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
        http->QueueAnswer(Platform::Net::HttpVerb::Post, "/getalluserdata", 200,
                          R"({"msg":"ok","values":[{"key":"settings.audio","value":")" + stored + R"("}]})");
        app->FetchUserData();
        http->CompleteAll();
        ASSERT_TRUE(RunUntil([&] { return app->IsUserDataLoaded(); }));
        // One more frame lets the toggle catch up with the loaded setting before a test looks at
        // it.
        Frames(1);
    }
    bool Muted() const { return AudioManager::Instance()->IsMuted(); }
};

TEST_F(SoundToggleSettingsTest, TheToggleAndTheSettingsDialogSwitchTheSoundInTurns) {
    MakeToggle();
    EXPECT_TRUE(widget->isAudioOn) << "before the player's data: on";
    // The player's data arrives after the toggle's first frame, with the sound off.
    LoadPlayerData("0");
    EXPECT_TRUE(Muted());
    EXPECT_FALSE(widget->isAudioOn) << "the toggle follows the loaded setting";
    EXPECT_EQ(pictures->Describe(), "toggle off");

    ASSERT_TRUE(Platform::UI::Input::Tap(*toggleObject));
    EXPECT_FALSE(Muted());
    EXPECT_EQ(pictures->Describe(), "toggle on");

    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->soundOnButton->ActiveSelf()) << "the dialog shows what the toggle stored";
    // The argument 0 asks for sound off, the same form in which the setting is stored.
    dialog->OnSoundButton(0);
    EXPECT_TRUE(Muted());
    EXPECT_EQ(pictures->Describe(), "toggle off") << "the toggle follows the dialog";
    dialog->OnCloseButtonClicked();
    // Closing takes frames, and the test stops if the dialog is still open, so the next tap is
    // made in the lobby alone.
    Frames(30);
    ASSERT_FALSE(IsOpen(DialogName::SETTINGS));

    ASSERT_TRUE(Platform::UI::Input::Tap(*toggleObject));
    EXPECT_FALSE(Muted()) << "one tap turns the sound back on";
    EXPECT_EQ(pictures->Describe(), "toggle on");
    // Tap on, dialog off, tap on gives 1, 0, 1. The list does not begin with the loaded 0, so
    // taking the player's data sends nothing back.
    EXPECT_EQ(StoredOnServer(), (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict["settings.audio"], "1");
}

TEST_F(SoundToggleSettingsTest, AnUnreadableLoadedSettingShowsTheSoundAsItIs) {
    MakeToggle();
    // Muted directly on the manager, so the state differs from the toggle's initial "on". Reading
    // "loud" as on would lift the mute, and a toggle that ignored the load would still show on.
    AudioManager::Instance()->SetMute(true);
    LoadPlayerData("loud");
    EXPECT_TRUE(Muted()) << "the application object leaves the mute";
    EXPECT_FALSE(widget->isAudioOn) << "and the toggle shows that mute";
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->soundOffButton->ActiveSelf()) << "the dialog agrees";
}

} // namespace
} // namespace AppTests
