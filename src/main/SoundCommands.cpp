/*
 * Puts a working sound toggle into the lobby, prints what the sound channels are doing, and posts
 * the event that hands over to the lobby music. One handler compares the whole argument text with
 * its three verbs and needs a running engine before it looks at any of them. The toggle is built
 * from engine objects that outlive the command, so the scene itself is checked for an earlier one.
 * The channel listing only reads the sound player and the stored user data. Each command finishes
 * without a wait.
 */
#include "main/SoundCommands.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/AudioToggleWidget.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/BrindelEventType.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/components/SpriteToggle.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "server/api/KeyValueStoreAPI.h"
#include "ui/dialogs/TemplateParts.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::AudioManager;
using Morrowgate::KestroCasino::AudioToggleWidget;
using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;
using Platform::GameObject;
using namespace Morrowgate::KestroCasino::TemplateParts;
namespace UI = Platform::UI;

constexpr const char* kChrome = "LobbyChrome";
constexpr const char* kToggle = "SoundToggle";

// The lobby's corner layer, or one of the same name when the lobby has none yet.
GameObject* Chrome(Platform::Engine& engine) {
    // An existing layer is reused as it is; the canvas settings below apply only to one built
    // here.
    if (GameObject* chrome = engine.FindByName(kChrome)) return chrome;
    return engine.BuildTree([] {
        GameObject* object = FullScreen(kChrome, nullptr);
        auto* canvas = object->AddComponent<UI::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = 10;
        return object;
    });
}

Step PlaceToggle(Platform::Engine& engine, const Output& output) {
    GameObject* chrome = Chrome(engine);
    // Keeps the command repeatable: a second "sound toggle" finds the first one by name and adds
    // no duplicate.
    if (chrome->Find(kToggle)) {
        output("  sound: the toggle is already there");
        return {};
    }
    engine.BuildTree([chrome] {
        GameObject* root = Box(kToggle, chrome, {-860, 440}, {120, 120});
        root->AddComponent<UI::Image>()->SetSprite(UI::Sprite::Create("sound_button", 120, 120));
        auto* button = root->AddComponent<UI::Button>();
        auto* widget = root->AddComponent<AudioToggleWidget>();
        // The listener holds a raw pointer to the widget. Button and widget are components of the
        // same root object, so keep them together if this layout changes.
        button->AddListener([widget] { widget->OnButtonPressed(); });
        auto* pictures = Box("Pictures", root, {0, 0}, {120, 120})->AddComponent<SpriteToggle>();
        auto picture = [&](const char* name, const char* sprite) {
            auto* image = Box(name, &pictures->Object(), {0, 0}, {100, 100})->AddComponent<UI::Image>();
            image->SetSprite(UI::Sprite::Create(sprite, 100, 100));
            // The pictures lie over the button, and leaving them out of ray casts lets a tap reach
            // the button itself.
            image->raycastTarget = false;
            return image;
        };
        pictures->onSprite = picture("On", "sound_on");
        pictures->offSprite = picture("Off", "sound_off");
        // The widget gets the toggle only after both sprites are set, so it is never handed a
        // half-filled one.
        widget->toggles.push_back(pictures);
        return root;
    });
    output(std::string("  sound: toggle at ") + kChrome + "/" + kToggle);
    return {};
}

void PrintChannels(const Output& output) {
    auto* audio = AudioManager::Instance();
    if (!audio) {
        output("  sound: no sound player");
        return;
    }
    // Indexed by channel: 0 is music, 1 is ambience and 2 to 6 are effects. The i < 7 test below
    // must match this table's length; a channel past it prints "?".
    static const char* kKinds[] = {"music", "ambience", "effect", "effect", "effect", "effect", "effect"};
    for (size_t i = 0; i < audio->sources.size(); ++i) {
        auto* source = audio->sources[i].Get();
        std::string line = "  channel " + std::to_string(i) + " " + (i < 7 ? kKinds[i] : "?") + ": ";
        // A source can have been destroyed while its slot remains. The slot is still listed, so
        // the numbers of later channels do not shift.
        if (!source) {
            output(line + "gone");
            continue;
        }
        // A clip's name shows only while it plays; a stopped source, or one without a clip, shows
        // "-". The mute state is separate, so a playing channel can read as muted.
        line += source->IsPlaying() && source->clip ? "\"" + source->clip->name + "\"" : "-";
        output(line + (source->mute ? " muted" : " unmuted"));
    }
    const auto& data = Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict;
    // Uses find() because operator[] would add the key. An absent entry also stays distinct from
    // an empty one, which prints as "".
    auto entry = data.find(AudioManager::kUserDataKey);
    output(std::string("  ") + AudioManager::kUserDataKey + ": " +
           (entry == data.end() ? "absent" : "\"" + entry->second + "\""));
}

Step Sound(const std::string& args, const Output& output) {
    Platform::Engine* engine = Platform::Engine::Current();
    if (!engine) {
        output("  no engine is running");
        return {};
    }
    // The match is on the whole text, so "toggle now" falls through to the usage line.
    if (args == "toggle") return PlaceToggle(*engine, output);
    if (args == "channels") {
        PrintChannels(output);
        return {};
    }
    if (args == "handoff") {
        // What the daily bonus posts when its flow is over; the lobby music starts 3.5 s later.
        Ostrel::Events::EventDispatcher::TriggerEvent(
            Ostrel::Events::BaseEvent(Morrowgate::KestroCasino::BrindelEventType::DAILY_SPIN_COMPLETE));
        output("  sound: posted DAILY_SPIN_COMPLETE");
        return {};
    }
    output("  usage: sound toggle | sound channels | sound handoff");
    return {};
}

} // namespace

void RegisterSoundScriptCommands() {
    ScriptDriver::RegisterExtension(
        "sound",
        {"Sound",
         {{"toggle", "put the sound on/off toggle in the lobby's corner (tap LobbyChrome/SoundToggle)"},
          {"channels", "print the seven sound channels and the stored \"settings.audio\""},
          {"handoff", "post the daily bonus's hand-off (DAILY_SPIN_COMPLETE) that starts the lobby music"}}},
        Sound);
}

} // namespace Kestro
