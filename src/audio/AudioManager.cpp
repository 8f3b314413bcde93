/*
 * Plays named sounds by looking up their table entry and handing its clip, volume and loop flag to
 * a channel chosen by the sound's type. Music and ambience have one channel each, so a new track
 * replaces the old one; effects take turns on the rest. Initialize must have run first, as without
 * the table and channels the calls do nothing. Fades and delayed sounds run as routines over later
 * frames.
 */
#include "audio/AudioManager.h"

#include <cstdint>

#include "framework/text/InvariantParse.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace Morrowgate::KestroCasino {

using Platform::Audio::AudioSource;

// A duplicate gets neither table nor channels, so its PlaySound returns at once.
void AudioManager::OnCreated() {
    SceneSingleton<AudioManager>::OnCreated();
    if (!IsDuplicate()) Initialize();
}

// The flag keeps a second call from adding another set of channels to the object. Destroy does not
// clear it.
void AudioManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    soundLibrary = std::make_unique<SoundLibrary>();
    sfxChannelIndex = kFirstSfxChannel;
    Platform::GameObject* container = sourceChannelContainer.Get();
    if (!container) container = &Object();
    sources.clear();
    // The position in sources is the channel number: 0 music, 1 ambience, 2 to 6 effects.
    for (int i = 0; i <= kLastSfxChannel; ++i) {
        auto* source = container->AddComponent<AudioSource>();
        // A mute set before the channels existed still holds.
        source->mute = isMuted;
        sources.emplace_back(source);
    }
}

void AudioManager::Destroy() {
    sources.clear();
    if (soundLibrary) soundLibrary->Destroy();
    soundLibrary.reset();
}

// Gives null for a number out of range and for a channel that is gone or being destroyed, so
// callers must test the result.
AudioSource* AudioManager::Channel(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= sources.size()) return nullptr;
    AudioSource* s = sources[static_cast<size_t>(index)].Get();
    return s && !s->IsDestroying() ? s : nullptr;
}

// Steps through 2 to 6 and wraps, so 6 is followed by 2.
void AudioManager::AdvanceSFXChannelIndex() {
    sfxChannelIndex = sfxChannelIndex >= kLastSfxChannel ? kFirstSfxChannel : sfxChannelIndex + 1;
}

// With channel 2 looping and 3 idle, a call starting at 2 returns 3 and leaves the index at 4. A
// playing effect that does not loop is cut off. If all five loop, the walk comes back to channel 2
// and stops that one.
AudioSource* AudioManager::GetNextAvailableSFXSource() {
    AudioSource* taken = Channel(sfxChannelIndex);
    AdvanceSFXChannelIndex();
    // Looping effects are passed over, at most once round the effect channels.
    for (int skips = 0; taken && taken->IsPlaying() && taken->loop && skips < GetSFXSourceCount(); ++skips) {
        taken = Channel(sfxChannelIndex);
        AdvanceSFXChannelIndex();
    }
    if (taken) taken->Stop();
    return taken;
}

// Only muted prevents playing. Under isMuted the sound still starts on a muted channel, so looping
// music is there to be heard once the mute is lifted.
void AudioManager::PlaySound(AudioId audioId) {
    if (muted || !soundLibrary) return;
    auto sound = soundLibrary->GetSoundData(audioId);
    if (!sound || !sound->audioClip) return;
    AudioSource* channel = nullptr;
    switch (sound->type) {
    case SoundType::MUSIC: channel = Channel(kMusicChannel); break;
    case SoundType::AMBIENCE: channel = Channel(kAmbienceChannel); break;
    case SoundType::SFX: channel = GetNextAvailableSFXSource(); break;
    default: return;
    }
    if (!channel) return;
    if (channel->IsPlaying()) channel->Stop();
    // A channel keeps the settings of its last sound, so all three are replaced before Play.
    channel->SetVolume(sound->volume);
    channel->clip = sound->audioClip;
    channel->loop = sound->loop;
    channel->Play();
}

// Music and ambience are not matched by clip: an id of that type finds whatever its channel is
// playing. Effects are matched by clip, and the lowest playing channel wins when several play the
// same one.
AudioSource* AudioManager::GetSource(AudioId id) const {
    if (!soundLibrary) return nullptr;
    auto sound = soundLibrary->GetSoundData(id);
    if (!sound) return nullptr;
    auto playing = [](AudioSource* s) { return s && s->IsPlaying() ? s : nullptr; };
    switch (sound->type) {
    case SoundType::MUSIC: return playing(Channel(kMusicChannel));
    case SoundType::AMBIENCE: return playing(Channel(kAmbienceChannel));
    case SoundType::SFX:
        for (int i = kFirstSfxChannel; i <= kLastSfxChannel; ++i)
            if (auto* s = Channel(i); s && s->IsPlaying() && sound->audioClip && s->clip == sound->audioClip) return s;
        return nullptr;
    default: return nullptr;
    }
}

void AudioManager::StopSound(AudioId audioId) {
    if (auto* s = GetSource(audioId)) s->Stop();
}

bool AudioManager::isPlaying(AudioId audioId) const {
    auto* s = GetSource(audioId);
    return s && s->IsPlaying();
}

void AudioManager::SetMute(bool mute) {
    isMuted = mute;
    for (int i = kFirstSfxChannel; i <= kLastSfxChannel; ++i)
        if (auto* s = Channel(i)) s->mute = mute;
    if (auto* s = Channel(kMusicChannel)) s->mute = mute;
    if (auto* s = Channel(kAmbienceChannel)) s->mute = mute;
}

// Mutes one kind of channel and leaves isMuted alone, so IsMuted reports only the overall mute.
void AudioManager::SetMute(SoundType type, bool mute) {
    switch (type) {
    case SoundType::MUSIC:
        if (auto* s = Channel(kMusicChannel)) s->mute = mute;
        break;
    case SoundType::AMBIENCE:
        if (auto* s = Channel(kAmbienceChannel)) s->mute = mute;
        break;
    case SoundType::SFX:
        for (int i = kFirstSfxChannel; i <= kLastSfxChannel; ++i)
            if (auto* s = Channel(i)) s->mute = mute;
        break;
    default: break;
    }
}

void AudioManager::StopSounds(SoundType type) {
    switch (type) {
    case SoundType::AMBIENCE:
        if (auto* s = Channel(kAmbienceChannel)) s->Stop();
        break;
    case SoundType::MUSIC:
        if (auto* s = Channel(kMusicChannel)) s->Stop();
        break;
    case SoundType::SFX:
        for (int i = kFirstSfxChannel; i <= kLastSfxChannel; ++i)
            if (auto* s = Channel(i)) s->Stop();
        break;
    default: break;
    }
}

// Lowers the volume by an equal share of the starting volume per unit of time. From 1.0 with a
// fade of 2 and frames of 0.5 it goes 0.75, 0.5, 0.25, then stops. The starting volume is put back
// after the stop, so the channel is not left silent. The weak reference is read anew each frame
// because the channel may be destroyed during the wait.
Platform::Routine AudioManager::FadeOut(AudioSource* source, float fadeTime) {
    Platform::Weak<AudioSource> weak(source);
    float remembered = source->Volume();
    while (true) {
        AudioSource* s = weak.Get();
        if (!s) co_return;
        float volume = s->Volume() - remembered * Owner().DeltaTime() / fadeTime;
        if (volume <= 0) {
            s->Stop();
            s->SetVolume(remembered);
            co_return;
        }
        s->SetVolume(volume);
        co_await Platform::Wait::NextFrame();
    }
}

// The test is written as a negation so that a NaN fade time also stops the sound at once.
void AudioManager::StopSoundWithFade(AudioId audioId, float fadeTime) {
    AudioSource* s = GetSource(audioId);
    if (!s || !s->IsPlaying()) return;
    // A fade of no length is a plain stop; dividing by it would never end the fade.
    if (!(fadeTime > 0)) {
        s->Stop();
        return;
    }
    StartRoutine(FadeOut(s, fadeTime));
}

// Looks the sound up after the wait, so the mute and table of that moment count.
Platform::Routine AudioManager::PlayAfter(AudioId id, float delay) {
    co_await Platform::Wait::Seconds(delay);
    PlaySound(id);
}

void AudioManager::PlaySoundAfterDelay(AudioId id, float delay) { StartRoutine(PlayAfter(id, delay)); }

// A volume of 75 becomes 0.75. Only the table entry is replaced; no channel is touched here.
void AudioManager::ReplaceAudioTrack(Platform::Audio::AudioClipPtr audioClip, const std::string&, int volume) {
    if (!soundLibrary) return;
    // Percent to a factor in floating point; whole-number division would make 0..99 silent.
    float factor = static_cast<float>(volume) / 100.0f;
    soundLibrary->ReplaceSoundData(AudioId::MUSIC_LOBBY,
                                   std::make_shared<SoundData>("", factor, true, SoundType::MUSIC, std::move(audioClip)));
}

void AudioManager::OnConfigLoaded() {
    if (!settingsSource) return;
    // Two questions in one value: whether the setting could be read, and whether it is on. Only a
    // readable "off" mutes.
    auto soundOn = StoredSoundOn(settingsSource->GetUserData(kUserDataKey));
    if (soundOn && !*soundOn) SetMute(true);
}

std::optional<bool> AudioManager::StoredSoundOn(const std::optional<std::string>& stored) {
    if (!stored) return true;
    auto value = Ostrel::Text::InvariantParse::Integer<std::int32_t>(*stored);
    if (!value) return std::nullopt;
    return *value != 0;
}

} // namespace Morrowgate::KestroCasino
