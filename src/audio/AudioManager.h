#pragma once
// The app's sound player: seven channels (music, ambience, five effect channels used in turn)
// playing the named sounds of the sound table, and the player's mute. One instance, reached
// through Instance(); it persists across scene loads. The channels are made when the manager is
// created, so the first sound of a session is heard. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioId.h"
#include "audio/AudioSettingsSource.h"
#include "audio/SoundLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"

#include "framework/core/SceneSingleton.h"

namespace Morrowgate::KestroCasino {

class AudioManager : public SceneSingleton<AudioManager> {
public:
    static constexpr const char* kUserDataKey = "settings.audio";
    static constexpr int kMusicChannel = 0;
    static constexpr int kAmbienceChannel = 1;
    static constexpr int kFirstSfxChannel = 2;
    static constexpr int kLastSfxChannel = 6;

    // Set with the scene: while true nothing plays. Not the player's setting.
    bool muted = false;
    std::unique_ptr<SoundLibrary> soundLibrary;
    // Weak: a channel whose object was destroyed is simply skipped.
    std::vector<Platform::Weak<Platform::Audio::AudioSource>> sources;
    int sfxChannelIndex = kFirstSfxChannel;
    // The object carrying the channels; the manager's own object when not set.
    Platform::Weak<Platform::GameObject> sourceChannelContainer;
    bool isMuted = false;
    // Read by OnConfigLoaded; nothing when not set.
    const AudioSettingsSource* settingsSource = nullptr;

    // Makes the table and the channels; runs when the manager is created, once.
    void Initialize();
    void Destroy();

    void PlaySound(AudioId audioId);
    void StopSound(AudioId audioId);
    bool isPlaying(AudioId audioId) const;
    void SetMute(bool isMuted);
    void SetMute(SoundType type, bool isMuted);
    bool IsMuted() const { return isMuted; }

    void StopSoundWithFade(AudioId audioId, float fadeTime);
    void StopSounds(SoundType type);
    void PlaySoundAfterDelay(AudioId id, float delay);
    int GetSFXSourceCount() const { return kLastSfxChannel - kFirstSfxChannel + 1; }
    void AdvanceSFXChannelIndex();

    // Puts a theme's clip in place of the lobby music; volume in percent.
    void ReplaceAudioTrack(Platform::Audio::AudioClipPtr audioClip, const std::string& key, int volume);
    // Mutes when the stored setting says the sound is off; otherwise leaves the mute.
    void OnConfigLoaded();

    // The stored setting ("1" on, "0" off) as the whole client reads it: on when absent; off for a
    // whole number equal to 0 and on for any other (the invariant integer parse: blanks around
    // and a sign allowed, " -0 " is off); nothing for a value that is no whole number, which
    // leaves the sound as it is.
    static std::optional<bool> StoredSoundOn(const std::optional<std::string>& stored);

protected:
    void OnCreated() override;

private:
    Platform::Audio::AudioSource* Channel(int index) const;
    Platform::Audio::AudioSource* GetNextAvailableSFXSource();
    Platform::Audio::AudioSource* GetSource(AudioId id) const;
    Platform::Routine FadeOut(Platform::Audio::AudioSource* source, float fadeTime);
    Platform::Routine PlayAfter(AudioId id, float delay);
    bool initialized_ = false;
};

} // namespace Morrowgate::KestroCasino
