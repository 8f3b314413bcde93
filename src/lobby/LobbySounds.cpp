// The lobby's music, ambience and jackpot sounds, and the silence around rewarded videos.
//
// One music routine at a time, kept by handle: a second start (the bonus hand-off after a return,
// two returns close together) ends the earlier routine first, so its jackpot loop never runs twice
// and nothing it started keeps playing over a game.
#include "audio/AudioManager.h"
#include "lobby/LobbyManager.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/WebGameHost.h"

using Morrowgate::KestroCasino::AudioId;
using Morrowgate::KestroCasino::AudioManager;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::WebGameHost;

namespace {
constexpr double kMusicDelaySeconds = 3.5;
} // namespace

bool LobbyManager::IsGamePageOpen() const {
    auto* host = webviewHelper ? webviewHelper : WebGameHost::Instance();
    return host && host->IsReturnToLobbyPossible();
}

void LobbyManager::StopLobbySounds() {
    if (auto* audio = AudioManager::Instance()) {
        audio->StopSound(AudioId::MUSIC_LOBBY);
        audio->StopSound(AudioId::AMBIENCE_LOBBY);
        audio->StopSound(AudioId::SFX_LOBBY_JACKPOT2);
    }
    if (jackpotRoutine.State()) StopRoutine(jackpotRoutine);
    jackpotRoutine = {};
    if (lobbyMusicRoutine.State()) StopRoutine(lobbyMusicRoutine);
    lobbyMusicRoutine = {};
}

void LobbyManager::StartLobbyMusicRoutine() {
    if (lobbyMusicRoutine.State()) StopRoutine(lobbyMusicRoutine);
    lobbyMusicRoutine = StartRoutine(StartLobbyMusic());
}

Platform::Routine LobbyManager::StartLobbyMusic() {
    if (IsGamePageOpen()) co_return;
    co_await Platform::Wait::Seconds(kMusicDelaySeconds);
    if (jackpotRoutine.State()) StopRoutine(jackpotRoutine);
    jackpotRoutine = StartRoutine(TriggerWinSFX());
    if (auto* audio = AudioManager::Instance()) {
        audio->PlaySound(AudioId::AMBIENCE_LOBBY);
        if (!audio->isPlaying(AudioId::MUSIC_LOBBY)) audio->PlaySound(AudioId::MUSIC_LOBBY);
    }
    co_await Platform::Wait::Seconds(kMusicDelaySeconds);
}

double LobbyManager::NextJackpotDelay() {
    auto* engine = Platform::Engine::Current();
    if (!engine) return kJackpotMinSeconds;
    return engine->GetRandom().Range(kJackpotMinSeconds, kJackpotMaxSeconds);
}

Platform::Routine LobbyManager::TriggerWinSFX() {
    for (;;) {
        co_await Platform::Wait::Seconds(NextJackpotDelay());
        if (auto* audio = AudioManager::Instance()) audio->PlaySound(AudioId::SFX_LOBBY_JACKPOT2);
    }
}

void LobbyManager::StartLobbySoundsAfterReturnFromMachine() {
    if (!lobbyMusicRoutine.State()) StartLobbyMusicRoutine();
}

void LobbyManager::OnDailySpinComplete(const Ostrel::Events::IEvent&) {
    StartLobbyMusicRoutine();
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(AudioId::SFX_GAME_LAUNCH);
}

void LobbyManager::OnPopupOpen(const Ostrel::Events::IEvent& event) {
    const auto* open = dynamic_cast<const PopupManager::PopupOpenEvent*>(&event);
    if (open && open->dialog && open->dialog->GetDialogName() == DialogName::CASINO_DAILY_SPIN) StopLobbySounds();
}

// A second show before the first close keeps the mute state read at the first show, so the
// close still restores what the player had.
void LobbyManager::OnRVAShow(const Ostrel::Events::IEvent&) {
    auto* audio = AudioManager::Instance();
    if (!audio) return;
    if (!rvaMuteHeld_) {
        wasSoundMutedPriorToRVA = audio->IsMuted();
        rvaMuteHeld_ = true;
    }
    if (!audio->IsMuted()) audio->SetMute(true);
}

void LobbyManager::OnRVASuccess(const Ostrel::Events::IEvent&) {}
void LobbyManager::OnRVAFail(const Ostrel::Events::IEvent&) { RestoreSoundAfterRVA(); }
void LobbyManager::OnRVAClosed(const Ostrel::Events::IEvent&) { RestoreSoundAfterRVA(); }

// Without a show first there is nothing to restore: a muted player stays muted.
void LobbyManager::RestoreSoundAfterRVA() {
    if (rvaMuteHeld_ && !wasSoundMutedPriorToRVA)
        if (auto* audio = AudioManager::Instance()) audio->SetMute(false);
    wasSoundMutedPriorToRVA = false;
    rvaMuteHeld_ = false;
}
