#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioToggleWidget.h"
#include "audio/AudioUserDataLink.h"
#include "events/app/ConfigLoadedEvent.h"
#include "events/audio/SoundChangedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/components/SpriteToggle.h"
#include "platform/audio/PlaybackLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "server/api/KeyValueStoreAPI.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Morrowgate::KestroCasino;
using Ostrel::Events::EventDispatcher;
using UserData = Ostrel::GameHub::GameService::KeyValueStoreAPI;

namespace {

// Stands in for the application object: records each write with the toggle's look at that time.
class RecordingUserData final : public AudioUserDataLink {
public:
    // Both pointers are borrowed and stay null until MakeWidget fills them in; a write before that
    // would dereference null.
    std::vector<std::string>* steps = nullptr;
    const SpriteToggle* toggle = nullptr;
    void SetUserData(const std::string& key, const std::string& value, bool isPublic) override {
        // Describing the toggle at the time of the write is what shows that the picture had
        // already changed when the setting was stored.
        steps->push_back("store " + key + "=" + value + (isPublic ? " public" : "") + " " + toggle->Describe());
        UserData::UserDataDict[key] = value;
    }
};

class AudioToggleWidgetTest : public TestSupport::EngineFixture {
protected:
    AudioManager* audio = nullptr;
    AudioToggleWidget* widget = nullptr;
    // Weak, so the listener can still ask for it after the scene object is destroyed and then
    // writes "no toggle".
    Weak<SpriteToggle> toggle;
    UI::Image* onImage = nullptr;
    std::vector<std::string> steps;
    // Built in place because a plain optional starts empty; resetting it gives the case with no
    // application object.
    std::optional<RecordingUserData> store{std::in_place};
    // Registered before the widget, so it hears SOUND_CHANGED before the widget does.
    Ostrel::Events::Callback heard{[this](const Ostrel::Events::IEvent& e) {
        const auto& changed = dynamic_cast<const SoundChangedEvent&>(e);
        auto played = Audio::PlaybackLog::Entries();
        std::string click = "no click";
        // Just the latest playback counts, and back() is reached only once the log is known to
        // hold an entry.
        if (!played.empty() && played.back().clip == "Audio Files/Generic/qmt_ui_generic_click")
            click = played.back().muted ? "silent click" : "click";
        // The fields are the event's own flag, the manager's state, the last sound and the
        // picture, so a mismatch between event and manager shows up in the text.
        steps.push_back(std::string("SOUND_CHANGED ") + (changed.isMute ? "mute" : "unmute") + " " +
                        (audio->IsMuted() ? "muted" : "unmuted") + " " + click + " " +
                        (toggle.Get() ? toggle->Describe() : "no toggle"));
    }};

    void SetUp() override {
        UserData::UserDataDict.clear();
        Audio::PlaybackLog::Clear();
        audio = AudioManager::Instance();
        EventDispatcher::AddListener("SOUND_CHANGED", heard);
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to leave the static dispatcher before the
        // fixture is destroyed.
        EventDispatcher::RemoveAllListeners();
        UserData::UserDataDict.clear();
    }
    // The control and its picture pair, as a scene holds them; its first frame runs too.
    void MakeWidget() {
        engine.BuildTree([&] {
            auto* root = GameObject::Create("SoundToggle");
            widget = root->AddComponent<AudioToggleWidget>();
            toggle = GameObject::Create("Pictures", root)->AddComponent<SpriteToggle>();
            onImage = GameObject::Create("On", &toggle->Object())->AddComponent<UI::Image>();
            toggle->onSprite = onImage;
            toggle->offSprite = GameObject::Create("Off", &toggle->Object())->AddComponent<UI::Image>();
            widget->toggles.push_back(toggle);
            return root;
        });
        // A test may have emptied the optional before building the scene.
        if (store) {
            store->steps = &steps;
            store->toggle = toggle.Get();
        }
        // The tests read the widget straight after this call, so its first frame must have run by
        // then.
        Frames(1);
    }
};

TEST_F(AudioToggleWidgetTest, APressMutesClicksPostsShowsThenStores) {
    MakeWidget();
    ASSERT_TRUE(widget->isAudioOn);
    widget->OnButtonPressed();
    // When the event goes out the manager is already muted and the click is logged as muted, but
    // the picture still shows on; it has turned off by the time the setting is stored.
    EXPECT_EQ(steps, (std::vector<std::string>{"SOUND_CHANGED mute muted silent click toggle on",
                                               "store settings.audio=0 toggle off"}));
    EXPECT_EQ(UserData::UserDataDict["settings.audio"], "0");
    EXPECT_FALSE(onImage->Object().ActiveSelf());
    for (const auto& source : audio->sources) EXPECT_TRUE(source->mute) << "every channel";

    steps.clear();
    widget->OnButtonPressed();
    EXPECT_EQ(steps, (std::vector<std::string>{"SOUND_CHANGED unmute unmuted click toggle off",
                                               "store settings.audio=1 toggle on"}))
        << "turning the sound on, the click is heard";
    EXPECT_EQ(UserData::UserDataDict["settings.audio"], "1");
    for (const auto& source : audio->sources) EXPECT_FALSE(source->mute);
}

TEST_F(AudioToggleWidgetTest, TheFirstFrameShowsTheStoredSetting) {
    // A stored number decides alone: " -0 " counts as zero despite blanks and sign, and "7" shows
    // on even with the manager muted. With "abc" or no entry the picture follows the manager, so
    // "abc" shows off when muted and on when not.
    const struct {
        const char* stored; // null: absent
        bool managerMuted;
        bool shownOn;
    } cases[] = {
        {nullptr, false, true}, {"1", false, true},  {"0", false, false}, {" -0 ", false, false},
        {"7", true, true},      {"abc", true, false}, {"abc", false, true}, {"", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::string("\"") + c.stored + "\"" : "absent");
        UserData::UserDataDict.clear();
        if (c.stored) UserData::UserDataDict["settings.audio"] = c.stored;
        // Set before the widget exists, because the first frame may look at it.
        audio->SetMute(c.managerMuted);
        MakeWidget();
        EXPECT_EQ(widget->isAudioOn, c.shownOn);
        EXPECT_EQ(onImage->Object().ActiveSelf(), c.shownOn);
        EXPECT_EQ(audio->IsMuted(), c.managerMuted) << "showing the setting changes no sound";
        // Removes this row's widget and gives the engine a frame to finish, so the next row starts
        // without it.
        GameObject::Destroy(&widget->Object());
        Frames(1);
    }
    // The list is not cleared between rows, so one check covers them together.
    EXPECT_TRUE(steps.empty()) << "nothing posted or stored by showing";
}

TEST_F(AudioToggleWidgetTest, FollowsTheSettingWhenItChangesElsewhere) {
    MakeWidget();
    // The player's data arrives after the first frame.
    UserData::UserDataDict["settings.audio"] = "0";
    // The dictionary was changed directly, so this event is the widget's cue to read it again.
    EventDispatcher::TriggerEvent(ConfigLoadedEvent());
    EXPECT_FALSE(widget->isAudioOn);
    EXPECT_FALSE(onImage->Object().ActiveSelf());
    // The settings dialog or a game page switches the sound.
    EventDispatcher::TriggerEvent(SoundChangedEvent(false));
    // The dictionary still holds "0" here, so the widget cannot be following the stored text at
    // this point.
    EXPECT_TRUE(widget->isAudioOn);
    EXPECT_TRUE(onImage->Object().ActiveSelf());
    // So the next press turns it off, as the player expects.
    steps.clear();
    widget->OnButtonPressed();
    EXPECT_EQ(UserData::UserDataDict["settings.audio"], "0");
    EXPECT_TRUE(audio->IsMuted());
}

TEST_F(AudioToggleWidgetTest, WithoutTheApplicationObjectThePressStillMutesAndKeepsTheLocalCopy) {
    MakeWidget();
    store.reset();
    ASSERT_EQ(AudioUserDataLink::Current(), nullptr);
    widget->OnButtonPressed();
    EXPECT_TRUE(audio->IsMuted());
    EXPECT_EQ(UserData::UserDataDict["settings.audio"], "0");
}

TEST_F(AudioToggleWidgetTest, ADestroyedWidgetNoLongerListens) {
    MakeWidget();
    // Kept as an address from which equal callbacks can be built later; this test never reads
    // through it.
    auto* gone = widget;
    GameObject::Destroy(&widget->Object());
    Frames(1);
    EXPECT_FALSE(EventDispatcher::HasListener("SOUND_CHANGED",
                                              Ostrel::Events::Callback(gone, &AudioToggleWidget::OnSoundChanged)));
    EXPECT_FALSE(EventDispatcher::HasListener("CONFIG_LOADED",
                                              Ostrel::Events::Callback(gone, &AudioToggleWidget::OnConfigLoaded)));
    steps.clear();
    EventDispatcher::TriggerEvent(SoundChangedEvent(true)); // reaches nothing that is gone
    // The single line comes from the fixture's own listener. It says "mute unmuted" because the
    // test posts the event without touching the manager.
    EXPECT_EQ(steps, std::vector<std::string>{"SOUND_CHANGED mute unmuted no click no toggle"});
}

} // namespace
