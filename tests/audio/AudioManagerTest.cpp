/*
 * Drives the audio manager through play, stop, fade and mute calls and reads the result from its
 * seven channels: 0 carries music, 1 ambience, and 2 to 6 are shared by effects in rotation. Time
 * moves only when a test runs frames, so sounds started in a row overlap exactly. One fixture
 * obtains the manager in SetUp, while the other leaves the first Instance call to the test, which
 * matters where the surroundings must be prepared beforehand. The last tests check clip names and
 * the parsing of WAV data without a manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "audio/AudioManager.h"
#include "platform/audio/PlaybackLog.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Morrowgate::KestroCasino;
using Platform::Audio::AudioSource;

namespace {

class AudioManagerTest : public TestSupport::EngineFixture {
protected:
    AudioManager* manager = nullptr;

    void SetUp() override {
        // The playback log is static and outlives a test, so old entries would break the checks
        // that count or expect no played clips.
        Audio::PlaybackLog::Clear();
        manager = AudioManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->sources.size(), 7u);
    }
    AudioSource* Channel(int i) { return manager->sources[static_cast<size_t>(i)].Get(); }
    // Gives "-" for a silent channel, so the clip is read only while the channel plays.
    std::string ClipOn(int i) { return Channel(i)->IsPlaying() ? Channel(i)->clip->name : "-"; }
};

// Walks the ids from 0 up to VIP_CARD_FX, so an id added after that one isn't covered until the
// bound is moved. A missing entry ends the test, since its clip couldn't be read; a missing clip
// is only noted.
TEST_F(AudioManagerTest, EveryTableEntryHasItsClip) {
    for (int id = 0; id <= static_cast<int>(AudioId::VIP_CARD_FX); ++id) {
        auto sound = manager->soundLibrary->GetSoundData(static_cast<AudioId>(id));
        ASSERT_NE(sound, nullptr) << id;
        EXPECT_NE(sound->audioClip, nullptr) << id;
    }
    EXPECT_FLOAT_EQ(manager->soundLibrary->GetSoundData(AudioId::DAILY_REEL_STOP)->volume, 2.0f);
}

// Five effects fill channels 2 to 6. The sixth wraps round to channel 2 and replaces the first,
// while the other four go on. Channel 3 holds the second effect, whose volume is checked.
TEST_F(AudioManagerTest, SixthEffectInOneFrameCutsOffTheFirst) {
    AudioId effects[] = {AudioId::SFX_COIN_UP_END, AudioId::SFX_GAME_LAUNCH, AudioId::SFX_STORE_BUY,
                         AudioId::SFX_LEVEL_UP, AudioId::SFX_SLOT_SELECT, AudioId::VAULT_OPEN};
    for (AudioId id : effects) manager->PlaySound(id);
    EXPECT_FALSE(manager->isPlaying(AudioId::SFX_COIN_UP_END));
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(manager->isPlaying(effects[i])) << i;
    EXPECT_EQ(ClipOn(2), "Audio Files/Generic/VaultOpen");
    EXPECT_FLOAT_EQ(Channel(3)->Volume(), 0.6f);
}

TEST_F(AudioManagerTest, LoopingEffectsArePassedOverUntilAllLoop) {
    manager->PlaySound(AudioId::SFX_COIN_UP_LOOP); // channel 2
    // With channel 2 looping, the clicks take 3, 4, 5 and 6, and the fifth skips 2 and goes back
    // to 3. A busy channel is reused as long as its clip doesn't loop.
    for (int i = 0; i < 5; ++i) manager->PlaySound(AudioId::SFX_CLICK);
    EXPECT_EQ(ClipOn(2), "Audio Files/Generic/qmt_coins_accumulate_loop") << "the loop keeps its channel";
    // These four loops replace the clicks on channels 3 to 6, leaving no channel that could be
    // passed over.
    for (int i = 0; i < 4; ++i) manager->PlaySound(AudioId::DAILY_REEL_SPIN);
    // All five loop now; the next effect takes the first channel it looked at.
    int next = manager->sfxChannelIndex;
    manager->PlaySound(AudioId::VAULT_CLOSE);
    EXPECT_EQ(ClipOn(next), "Audio Files/Generic/VaultClose");
}

// The two ids share a clip and land on channels 2 and 3. Stopping the first id silences channel 2
// only, and isPlaying still answers true for it because effects are matched by clip, which channel
// 3 is still playing.
TEST_F(AudioManagerTest, StopSoundStopsOnlyTheFirstChannelWithThatClip) {
    manager->PlaySound(AudioId::SFX_CLICK);
    manager->PlaySound(AudioId::SFX_DIALOG_CLOSE_CLICK); // the same clip
    manager->StopSound(AudioId::SFX_CLICK);
    EXPECT_FALSE(Channel(2)->IsPlaying());
    EXPECT_TRUE(Channel(3)->IsPlaying());
    EXPECT_TRUE(manager->isPlaying(AudioId::SFX_CLICK));
}

TEST_F(AudioManagerTest, MusicRestartsAndIsFoundByChannelNotClip) {
    manager->PlaySound(AudioId::MUSIC_LOBBY);
    Frames(3, 0.05);
    EXPECT_GT(Channel(0)->Time(), 0);
    manager->PlaySound(AudioId::MUSIC_LOBBY);
    EXPECT_EQ(Channel(0)->Time(), 0) << "playing it again starts from the beginning";
    auto theme = Audio::Clips::Load("Audio Files/Generic/lobbyAmbience");
    // The track is named by text and the volume given in percent, so 55 becomes 0.55. The test
    // starts the music again afterwards and then finds the new clip and volume on channel 0.
    manager->ReplaceAudioTrack(theme, "MUSIC_LOBBY", 55);
    EXPECT_NEAR(manager->soundLibrary->GetSoundData(AudioId::MUSIC_LOBBY)->volume, 0.55f, 1e-6);
    manager->PlaySound(AudioId::MUSIC_LOBBY);
    EXPECT_EQ(Channel(0)->clip, theme);
    EXPECT_NEAR(Channel(0)->Volume(), 0.55f, 1e-6);
    EXPECT_TRUE(manager->isPlaying(AudioId::MUSIC_LOBBY));
    manager->StopSound(AudioId::MUSIC_LOBBY);
    EXPECT_FALSE(Channel(0)->IsPlaying());
}

TEST_F(AudioManagerTest, NonLoopingEffectEndsWithItsClip) {
    manager->PlaySound(AudioId::SFX_CLICK);
    // Two frames of 0.1 s reach 0.2 s, short of the clip's 0.25 s; the next two pass its end.
    Frames(2, 0.1);
    EXPECT_TRUE(manager->isPlaying(AudioId::SFX_CLICK));
    Frames(2, 0.1); // placeholder clips last a quarter second
    EXPECT_FALSE(manager->isPlaying(AudioId::SFX_CLICK));
}

// The player's mute changes what is heard, not what runs: a sound started while muted holds its
// channel and becomes audible on unmuting. The overload with a sound type silences only that type,
// so the effect on channel 2 stays audible while music is muted.
TEST_F(AudioManagerTest, PlayersMuteSilencesEveryChannelButSoundsStillStart) {
    manager->SetMute(true);
    manager->PlaySound(AudioId::MUSIC_LOBBY);
    manager->PlaySound(AudioId::SFX_CLICK);
    EXPECT_TRUE(Channel(0)->IsPlaying());
    EXPECT_FALSE(Channel(0)->IsAudible());
    EXPECT_FALSE(Channel(2)->IsAudible());
    EXPECT_TRUE(manager->IsMuted());
    manager->SetMute(false);
    EXPECT_TRUE(Channel(0)->IsAudible()) << "unmuting is heard at once";
    manager->SetMute(SoundType::MUSIC, true);
    EXPECT_FALSE(Channel(0)->IsAudible());
    EXPECT_TRUE(Channel(2)->IsAudible());
}

// Setting the muted field differs from calling SetMute: the play request is dropped, so the
// channel stays idle and nothing reaches the playback log.
TEST_F(AudioManagerTest, SceneMutedFlagPlaysNothing) {
    manager->muted = true;
    manager->PlaySound(AudioId::MUSIC_LOBBY);
    EXPECT_FALSE(Channel(0)->IsPlaying());
    EXPECT_TRUE(Audio::PlaybackLog::PlayedClips().empty());
}

TEST_F(AudioManagerTest, FadeStopsAndRestoresTheVolume) {
    manager->PlaySound(AudioId::AMBIENCE_LOBBY);
    manager->StopSoundWithFade(AudioId::AMBIENCE_LOBBY, 0.5f);
    // The fade needs frames to progress; 100 frames of 0.1 s leave ample room for its half second.
    // The volume must be back at 0.2 afterwards, or the next sound on this channel could start
    // silent. A fade of 0 stops at once, without a frame.
    EXPECT_TRUE(FramesUntil([&] { return !Channel(1)->IsPlaying(); }, 100, 0.1));
    EXPECT_FLOAT_EQ(Channel(1)->Volume(), 0.2f);
    manager->PlaySound(AudioId::AMBIENCE_LOBBY);
    manager->StopSoundWithFade(AudioId::AMBIENCE_LOBBY, 0);
    EXPECT_FALSE(Channel(1)->IsPlaying());
}

// No frame runs between Destroy and the later calls, which must do nothing, and isPlaying must
// answer false.
TEST_F(AudioManagerTest, ReleasedManagerIgnoresLaterCalls) {
    manager->Destroy();
    manager->PlaySound(AudioId::SFX_CLICK);
    manager->StopSound(AudioId::SFX_CLICK);
    manager->SetMute(true);
    EXPECT_FALSE(manager->isPlaying(AudioId::SFX_CLICK));
}

// The newcomer marks its own object for destruction as soon as it is added, but the object
// disappears only after a frame. Instance keeps returning the first manager.
TEST_F(AudioManagerTest, SecondManagerGivesWay) {
    auto* other = GameObject::Create("Other")->AddComponent<AudioManager>();
    EXPECT_TRUE(other->Object().IsDestroying());
    Frames(1);
    EXPECT_EQ(AudioManager::Instance(), manager);
    EXPECT_EQ(engine.FindByName("Other"), nullptr);
}

// An in-memory settings source. An absent key gives nullopt, which is distinct from a stored empty
// text.
class StoredSetting : public AudioSettingsSource {
public:
    std::map<std::string, std::string> values;
    std::optional<std::string> GetUserData(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
};

// Mutes only if the whole text is an integer equal to zero; blanks around it and a sign are
// allowed, so " +0 " mutes but "0.0" doesn't. Absent or unreadable settings leave the sound on.
TEST_F(AudioManagerTest, StoredSettingMutesOnlyForAWholeNumberEqualToZero) {
    struct Case { std::optional<std::string> value; bool muted; };
    for (auto c : {Case{std::nullopt, false}, Case{"1", false}, Case{"0", true}, Case{" +0 ", true},
                   Case{"-0", true}, Case{"7", false}, Case{"yes", false}, Case{"", false}, Case{"0.0", false}}) {
        StoredSetting stored;
        if (c.value) stored.values[AudioManager::kUserDataKey] = *c.value;
        // Unmuting first keeps the result of the previous case from carrying over.
        manager->SetMute(false);
        manager->settingsSource = &stored;
        manager->OnConfigLoaded();
        EXPECT_EQ(manager->IsMuted(), c.muted) << c.value.value_or("absent");
        // The stored settings die at the end of each pass, so the manager's pointer to them must
        // be cleared before then.
        manager->settingsSource = nullptr;
    }
}

class AudioStartTest : public TestSupport::EngineFixture {};

TEST_F(AudioStartTest, FirstSoundOfASessionIsHeardBeforeAnyFrame) {
    Audio::PlaybackLog::Clear();
    auto* manager = AudioManager::Instance();
    ASSERT_EQ(manager->sources.size(), 7u);
    manager->PlaySound(AudioId::SFX_CLICK);
    EXPECT_TRUE(manager->isPlaying(AudioId::SFX_CLICK));
    EXPECT_EQ(Audio::PlaybackLog::PlayedClips().size(), 1u);
}

TEST_F(AudioStartTest, ChannelsComeFromTheContainerSetWithTheScene) {
    AudioManager* manager = nullptr;
    GameObject* container = nullptr;
    engine.BuildTree([&] {
        auto* object = GameObject::Create("AudioManager");
        container = GameObject::Create("Channels", object);
        manager = object->AddComponent<AudioManager>();
        // The container is assigned after AddComponent but still inside the callback, and the
        // channels must end up on it. The manager therefore can't create them during AddComponent
        // in this path.
        manager->sourceChannelContainer = container;
        return object;
    });
    EXPECT_EQ(container->GetComponents<AudioSource>().size(), 7u);
    EXPECT_EQ(AudioManager::Instance(), manager);
}

// After the frame the list still holds its seven handles, but each refers to a destroyed channel.
// Playing, unmuting and stopping must all check for that before using one.
TEST_F(AudioStartTest, DestroyedChannelsAreSkippedNotTouched) {
    auto* manager = AudioManager::Instance();
    manager->SetMute(true);
    for (auto& channel : manager->sources) GameObject::Destroy(channel.Get());
    Frames(1);
    for (auto& channel : manager->sources) EXPECT_TRUE(channel.IsGone());
    manager->PlaySound(AudioId::MUSIC_LOBBY);
    manager->PlaySound(AudioId::SFX_CLICK);
    manager->SetMute(false);
    manager->StopSounds(SoundType::SFX);
    EXPECT_FALSE(manager->isPlaying(AudioId::MUSIC_LOBBY));
}

TEST_F(AudioStartTest, MissingClipsMakeSilentSounds) {
    auto empty = std::filesystem::temp_directory_path() / "kestro-no-clips";
    std::filesystem::create_directories(empty);
    // The root is switched to the empty folder before Instance is first called, so no clip can
    // have been loaded from the usual place. The missing clips must cause neither playback nor a
    // log entry.
    Audio::Clips::SetResourcesRoot(empty.string());
    Log::Capture log;
    auto* manager = AudioManager::Instance();
    manager->PlaySound(AudioId::SFX_CLICK);
    Audio::Clips::SetResourcesRoot("");
    EXPECT_FALSE(manager->isPlaying(AudioId::SFX_CLICK));
    EXPECT_TRUE(log.Entries().empty());
}

struct NameCase {
    const char* name;
    bool safe;
};

class ClipNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ClipNameTest, ClipNamesStayInsideTheResources) {
    EXPECT_EQ(Audio::Clips::IsSafeName(GetParam().name), GetParam().safe);
    // Accepted names stop here, so they needn't exist on disk. Refused names must also make Load
    // return null with a warning.
    if (GetParam().safe) return;
    Log::Capture log;
    EXPECT_EQ(Audio::Clips::Load(GetParam().name), nullptr);
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "leaves the resources folder"));
}

// Covers parent steps at the start and in the middle, an absolute path, backslashes used as
// separators, and the empty name.
INSTANTIATE_TEST_SUITE_P(Names, ClipNameTest, ::testing::Values(
    NameCase{"Audio Files/Generic/lobbyMusic", true}, NameCase{"../CMakeLists", false},
    NameCase{"Audio Files/../../etc/passwd", false}, NameCase{"/etc/passwd", false},
    NameCase{"Audio Files\\..\\x", false}, NameCase{"", false}));

TEST(ClipParseTest, OnlyPcmWavImagesAreClips) {
    EXPECT_FALSE(Audio::Clips::ParseWav("", "x"));
    EXPECT_FALSE(Audio::Clips::ParseWav("RIFF\x10\0\0\0WAVEfmt ", "x"));
    // The length 44 is passed explicitly because the header contains zero bytes, at which a plain
    // C string would end.
    std::string wav("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x40\x1f\0\0\0\0\0\0\x04\0\x10\0data\x40\x1f\0\0", 44);
    wav += std::string(8000, '\0');
    auto clip = Audio::Clips::ParseWav(wav, "x");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_DOUBLE_EQ(clip->length, 0.25) << "8000 bytes of 16-bit stereo at 8 kHz";
    // Keeps only the 44 header bytes, so the announced data is absent. The clip is still accepted,
    // with length 0 instead of 0.25.
    std::string lying = wav.substr(0, 44);
    auto cut = Audio::Clips::ParseWav(lying, "x");
    ASSERT_TRUE(cut);
    EXPECT_DOUBLE_EQ(cut->length, 0) << "a data size beyond the file counts only what is there";
}

} // namespace
