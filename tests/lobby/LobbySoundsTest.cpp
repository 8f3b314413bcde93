// The lobby's music, jackpot and advert silence on the manual clock with a fixed seed.
#include <gtest/gtest.h>

#include <cmath>

#include "LobbyFixture.h"
#include "audio/AudioManager.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/BrindelEventType.h"
#include "platform/audio/PlaybackLog.h"
#include "platform/engine/RandomSource.h"

using namespace LobbyTests;
using Morrowgate::KestroCasino::AudioId;
using Morrowgate::KestroCasino::AudioManager;
using Morrowgate::KestroCasino::BrindelEventType;

namespace {

constexpr double kStep = 0.05;

class LobbySoundsTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        StartLobby();
        Frames(2);
        audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        Platform::Audio::PlaybackLog::Clear();
    }
    static void Post(BrindelEventType type) {
        Ostrel::Events::EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(type));
    }
    // Runs the frames of that many seconds in small steps.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5), kStep); }
    int Plays(AudioId id) const {
        const auto& clip = audio->soundLibrary->GetSoundData(id)->audioClip;
        int count = 0;
        for (const auto& entry : Platform::Audio::PlaybackLog::Entries())
            if (entry.kind == Platform::Audio::PlaybackEntry::Kind::Play && clip && entry.clip == clip->name) ++count;
        return count;
    }
    // Jackpot sounds a single loop plays within `seconds` of its start for that seed.
    static int ExpectedJackpots(std::uint32_t seed, double seconds) {
        Platform::RandomSource random(seed);
        int count = 0;
        for (double at = Draw(random); at <= seconds; at += Draw(random)) ++count;
        return count;
    }
    // Doubles: the whole-number overload would draw whole seconds.
    static double Draw(Platform::RandomSource& random) {
        return random.Range(LobbyManager::kJackpotMinSeconds, LobbyManager::kJackpotMaxSeconds);
    }
    AudioManager* audio = nullptr;
};

TEST_F(LobbySoundsTest, MusicFollowsTheBonusHandOffAndTheJackpotKeepsItsSeededTimes) {
    constexpr std::uint32_t kSeed = 20261227;
    engine.GetRandom().Seed(kSeed);
    Post(BrindelEventType::DAILY_SPIN_COMPLETE);
    EXPECT_EQ(Plays(AudioId::SFX_GAME_LAUNCH), 1);
    Seconds(3.4);
    EXPECT_FALSE(audio->isPlaying(AudioId::MUSIC_LOBBY)) << "the music waits 3.5 s";
    Seconds(0.2);
    EXPECT_TRUE(audio->isPlaying(AudioId::MUSIC_LOBBY));
    EXPECT_TRUE(audio->isPlaying(AudioId::AMBIENCE_LOBBY));
    // Jackpots counted at points half a second off every drawn time, so frame rounding cannot
    // move one across.
    Platform::RandomSource random(kSeed);
    double now = 0.1; // since the loop started, 3.5 s after the hand-off
    double due = 0;
    for (int i = 1; i <= 4; ++i) {
        due += Draw(random);
        Seconds(due - 0.5 - now);
        EXPECT_EQ(Plays(AudioId::SFX_LOBBY_JACKPOT2), i - 1) << "before jackpot " << i;
        Seconds(1.0);
        EXPECT_EQ(Plays(AudioId::SFX_LOBBY_JACKPOT2), i) << "after jackpot " << i;
        now = due + 0.5;
    }
}

// The wait is drawn from the real interval 13 to 22 s, not in whole seconds: with a seed whose
// first two waits lie mid-way between whole seconds, each jackpot comes within a frame or two of
// 13 + 9 u, where u is the seed's uniform draw, and a whole-second wait would be 0.3 s off.
TEST_F(LobbySoundsTest, TheJackpotWaitIsARealNumberOfSecondsBetween13And22) {
    auto midway = [](double seconds) {
        const double fraction = seconds - std::floor(seconds);
        return fraction > 0.3 && fraction < 0.7;
    };
    std::uint32_t seed = 1;
    double first = 0, second = 0;
    for (;; ++seed) {
        Platform::RandomSource random(seed);
        first = 13 + 9 * random.Value();
        second = 13 + 9 * random.Value();
        if (midway(first) && midway(first + second)) break;
    }
    engine.GetRandom().Seed(seed);
    Post(BrindelEventType::DAILY_SPIN_COMPLETE);
    Platform::Audio::PlaybackLog::Clear();
    int frames = 0;
    auto until = [&](double at) {
        const int target = static_cast<int>(std::lround(at / kStep));
        Frames(target - frames, kStep);
        frames = target;
    };
    // The loop starts with the music, 3.5 s after the hand-off.
    for (double due : {3.5 + first, 3.5 + first + second}) {
        const int before = Plays(AudioId::SFX_LOBBY_JACKPOT2);
        until(due - 0.2);
        EXPECT_EQ(Plays(AudioId::SFX_LOBBY_JACKPOT2), before) << "seed " << seed << ", due at " << due;
        until(due + 0.2);
        EXPECT_EQ(Plays(AudioId::SFX_LOBBY_JACKPOT2), before + 1) << "seed " << seed << ", due at " << due;
    }
}

TEST_F(LobbySoundsTest, ASecondStartReplacesTheFirstRoutineSoOneJackpotLoopRuns) {
    constexpr std::uint32_t kSeed = 7;
    engine.GetRandom().Seed(kSeed);
    Post(BrindelEventType::DAILY_SPIN_COMPLETE);
    Seconds(1);
    // The gate's return calls this; a music routine exists, so it starts none.
    lobby->StartLobbySoundsAfterReturnFromMachine();
    Seconds(3);
    ASSERT_TRUE(audio->isPlaying(AudioId::MUSIC_LOBBY));
    Platform::Audio::PlaybackLog::Clear();
    Seconds(100);
    EXPECT_EQ(Plays(AudioId::SFX_LOBBY_JACKPOT2), ExpectedJackpots(kSeed, 100.5)) << "one loop, not two";
    EXPECT_EQ(Plays(AudioId::MUSIC_LOBBY), 0) << "the music is not started again";
}

TEST_F(LobbySoundsTest, TwoHandOffsInTurnLeaveOneJackpotLoop) {
    Post(BrindelEventType::DAILY_SPIN_COMPLETE);
    Seconds(5);
    Post(BrindelEventType::DAILY_SPIN_COMPLETE);
    Seconds(4);
    // Both loops would have drawn by now; count the sounds over a long stretch.
    Platform::Audio::PlaybackLog::Clear();
    Seconds(220);
    const int plays = Plays(AudioId::SFX_LOBBY_JACKPOT2);
    EXPECT_GE(plays, 220 / 22 - 1);
    EXPECT_LE(plays, 220 / 13 + 1) << "a second loop doubles the jackpots";
}

TEST_F(LobbySoundsTest, GameLoadSilencesTheLobbyAndTheReturnRestartsIt) {
    Post(BrindelEventType::DAILY_SPIN_COMPLETE);
    Seconds(4);
    ASSERT_TRUE(audio->isPlaying(AudioId::MUSIC_LOBBY));
    Post(BrindelEventType::GAME_LOAD);
    EXPECT_FALSE(audio->isPlaying(AudioId::MUSIC_LOBBY));
    EXPECT_FALSE(audio->isPlaying(AudioId::AMBIENCE_LOBBY));
    Platform::Audio::PlaybackLog::Clear();
    Seconds(60);
    EXPECT_EQ(Plays(AudioId::SFX_LOBBY_JACKPOT2), 0) << "no jackpot over a game";
    lobby->StartLobbySoundsAfterReturnFromMachine();
    Seconds(3.6);
    EXPECT_TRUE(audio->isPlaying(AudioId::MUSIC_LOBBY)) << "restarted 3.5 s after the return";
}

TEST_F(LobbySoundsTest, TheDailyBonusPopupStopsTheMusicRoutineBeforeItPlays) {
    Post(BrindelEventType::DAILY_SPIN_COMPLETE);
    Seconds(1);
    lobby->StopLobbySounds();
    Seconds(10);
    EXPECT_FALSE(audio->isPlaying(AudioId::MUSIC_LOBBY));
}

struct AdvertCase {
    const char* name;
    bool mutedBefore;
    std::vector<BrindelEventType> events;
    bool mutedAfter;
};

class LobbyAdvertMuteTest : public LobbySoundsTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(LobbyAdvertMuteTest, RestoresWhatThePlayerHad) {
    const auto& c = GetParam();
    audio->SetMute(c.mutedBefore);
    for (auto type : c.events) {
        Post(type);
        if (type == BrindelEventType::RVA_SHOW) EXPECT_TRUE(audio->IsMuted()) << "muted while the advert shows";
    }
    EXPECT_EQ(audio->IsMuted(), c.mutedAfter);
}

using E = BrindelEventType;
INSTANTIATE_TEST_SUITE_P(
    Adverts, LobbyAdvertMuteTest,
    ::testing::Values(AdvertCase{"closed", false, {E::RVA_SHOW, E::RVA_CLOSED}, false},
                      AdvertCase{"failed", false, {E::RVA_SHOW, E::RVA_FAIL}, false},
                      AdvertCase{"success_alone_keeps_silence", false, {E::RVA_SHOW, E::RVA_SUCCESS}, true},
                      AdvertCase{"muted_player_stays_muted", true, {E::RVA_SHOW, E::RVA_CLOSED}, true},
                      AdvertCase{"two_shows_one_close", false, {E::RVA_SHOW, E::RVA_SHOW, E::RVA_CLOSED}, false},
                      AdvertCase{"two_shows_muted_player", true, {E::RVA_SHOW, E::RVA_SHOW, E::RVA_CLOSED}, true},
                      AdvertCase{"close_without_show", true, {E::RVA_CLOSED}, true},
                      AdvertCase{"fail_then_close", false, {E::RVA_SHOW, E::RVA_FAIL, E::RVA_CLOSED}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
