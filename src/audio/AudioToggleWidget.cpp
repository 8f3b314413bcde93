/*
 * Keeps a set of on/off displays in step with the player's sound setting. The state comes from the
 * stored value at scene start and on CONFIG_LOADED, and from the event on SOUND_CHANGED. A press
 * flips it, applies it to the audio manager, announces it and stores it.
 */
#include "audio/AudioToggleWidget.h"

#include "audio/AudioManager.h"
#include "audio/AudioUserDataLink.h"
#include "events/audio/SoundChangedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "server/api/KeyValueStoreAPI.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using UserDataStore = Ostrel::GameHub::GameService::KeyValueStoreAPI;

void AudioToggleWidget::OnCreated() {
    EventDispatcher::AddListener("SOUND_CHANGED", Callback(this, &AudioToggleWidget::OnSoundChanged));
    EventDispatcher::AddListener("CONFIG_LOADED", Callback(this, &AudioToggleWidget::OnConfigLoaded));
}

// Must name the same events and methods as OnCreated, so that no registration outlives the widget.
void AudioToggleWidget::OnDestroyed() {
    EventDispatcher::RemoveListener("SOUND_CHANGED", Callback(this, &AudioToggleWidget::OnSoundChanged));
    EventDispatcher::RemoveListener("CONFIG_LOADED", Callback(this, &AudioToggleWidget::OnConfigLoaded));
}

void AudioToggleWidget::OnSceneStart() { DetermineSavedAudioSetting(); }

void AudioToggleWidget::DetermineSavedAudioSetting() {
    const auto& data = UserDataStore::UserDataDict;
    auto entry = data.find(AudioManager::kUserDataKey);
    auto soundOn = AudioManager::StoredSoundOn(entry == data.end() ? std::nullopt : std::optional(entry->second));
    if (!soundOn) {
        // The application object leaves the mute as it was for such a value: show that mute.
        auto* audio = AudioManager::Instance();
        // With no audio manager the widget shows the sound as on.
        soundOn = !(audio && audio->IsMuted());
    }
    isAudioOn = *soundOn;
    ToggleAll(isAudioOn);
}

void AudioToggleWidget::ToggleAll(bool on) {
    for (auto& toggle : toggles)
        if (auto* display = toggle.Get()) display->Toggle(on);
}

// The event carries the mute, the opposite of isAudioOn; an event of another type is ignored.
void AudioToggleWidget::OnSoundChanged(const Ostrel::Events::IEvent& event) {
    const auto* changed = dynamic_cast<const SoundChangedEvent*>(&event);
    if (!changed) return;
    isAudioOn = !changed->isMute;
    ToggleAll(isAudioOn);
}

void AudioToggleWidget::OnConfigLoaded(const Ostrel::Events::IEvent&) { DetermineSavedAudioSetting(); }

void AudioToggleWidget::OnButtonPressed() {
    isAudioOn = !isAudioOn;
    // Muted before the click when turning off, unmuted before it when turning on: the click is
    // heard only when the sound comes on.
    auto* audio = AudioManager::Instance();
    if (audio) {
        audio->SetMute(!isAudioOn);
        audio->PlaySound(AudioId::SFX_CLICK);
    }
    // Copied before the event goes out, because a listener, this widget's own included, may write
    // isAudioOn. The displays and the stored value then agree with what was announced.
    const bool on = isAudioOn;
    EventDispatcher::TriggerEvent(SoundChangedEvent(!on));
    ToggleAll(on);
    const std::string value = on ? "1" : "0";
    if (auto* link = AudioUserDataLink::Current()) link->SetUserData(AudioManager::kUserDataKey, value, false);
    // The local copy is updated even without a link, so the next DetermineSavedAudioSetting reads
    // this choice and not the old one.
    UserDataStore::UserDataDict[AudioManager::kUserDataKey] = value;
}

} // namespace Morrowgate::KestroCasino
