// The lobby load gate: after a sign-in the title dialog stays up until the icons the lobby shows
// first, the tutorial's art and (for a player who has seen the tutorial) the remaining icons are
// in, the live socket is connected and no loading screen is open. Every wait is bounded: past
// its bound the lobby opens with what it has (missing icons keep their placeholder) and the
// unmet conditions are logged.
#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "events/app/AllowMarketingEventProcessing.h"
#include "events/app/DailySpinCompleteEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/DailySpinLink.h"
#include "lobby/LobbyManager.h"
#include "lobby/LoyaltyLink.h"
#include "platform/device/Permissions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "server/socket/SocketIoManager.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/TitleDialog.h"

using Morrowgate::KestroCasino::AllowMarketingEventProcessing;
using Morrowgate::KestroCasino::DailySpinCompleteEvent;
using Morrowgate::KestroCasino::DailySpinManagerLink;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::LobbyLoyaltyLink;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

namespace {

BrindelAnalyticsManager* Analytics() { return BrindelAnalyticsManager::Instance(); }

} // namespace

bool LobbyManager::AreLobbyAssetsLoaded() const {
    return areInitialIconsLoaded && areFTUEAssetsLoaded && areMainLobbyIconsLoaded;
}

bool LobbyManager::IsSocketConnected() const {
    auto* socket = app ? app->SocketIo() : nullptr;
    return socket && socket->SocketState() == Morrowgate::KestroCasino::SocketIoManager::SocketConnectionState::CONNECTED;
}

bool LobbyManager::IsLoadingScreenOpen() const {
    auto* popups = PopupManager::Instance();
    return popups && popups->GetActiveDialog(DialogName::NEW_LOADING_SCREEN) != nullptr;
}

std::vector<std::string> LobbyManager::UnmetLoadConditions() const {
    std::vector<std::string> unmet;
    if (!areInitialIconsLoaded) unmet.emplace_back("initial machine icons");
    if (!areMainLobbyIconsLoaded) unmet.emplace_back("main lobby icons");
    if (!areFTUEAssetsLoaded) unmet.emplace_back("tutorial bundles");
    const auto tutorial = GetTutorialStatus();
    if (tutorial == TutorialStatus::Waiting) unmet.emplace_back("the player's data");
    if (tutorial == TutorialStatus::Done && !areRemainingIconsLoaded) unmet.emplace_back("remaining machine icons");
    if (!IsSocketConnected()) unmet.emplace_back("socket connection");
    if (IsLoadingScreenOpen()) unmet.emplace_back("loading screen closed");
    return unmet;
}

void LobbyManager::LogUnmetLoadConditions(const std::string& stage) {
    std::string list;
    for (const auto& condition : UnmetLoadConditions()) list += (list.empty() ? "" : ", ") + condition;
    OstrelLogger::Warning("LobbyManager - the lobby opens without " + list + " (" + stage + " waited " +
                          std::to_string(static_cast<int>(lobbyLoadWaitSeconds)) + " s)");
}

Platform::Routine LobbyManager::WaitForLoadCondition(std::function<bool()> condition, std::string stage) {
    const double deadline = Owner().RealTimeSinceStart() + lobbyLoadWaitSeconds;
    while (!condition()) {
        if (Owner().RealTimeSinceStart() >= deadline) {
            LogUnmetLoadConditions(stage);
            co_return;
        }
        co_await Platform::Wait::NextFrame();
    }
}

Platform::Routine LobbyManager::FinalizeAuthProcess() {
    co_await LoadLobby();
    co_await WaitForLoadCondition([this] { return IsSocketConnected() && !IsLoadingScreenOpen(); }, "the connection");
    if (auto* analytics = Analytics()) analytics->DispatchGraphDataEvent();
    OnLoadLobbyComplete();
}

Platform::Routine LobbyManager::LoadLobby() {
    SetTitleStatus("Setting up avatars");
    BuildAvatarTable();
    SetUserAvatar();
    if (auto* loyalty = LobbyLoyaltyLink::Current())
        loyalty->SetupLoyalty();
    else
        OstrelLogger::Warning("LobbyManager - no loyalty controller; loyalty is not loaded");
    lobbyLoadStartTimestamp = Owner().RealTimeSinceStart();
    SetTitleStatus("Loading lobby");
    StartConsecutiveDayCheck();
    SetTitleStatus("Loading assets");
    co_await WaitForLoadCondition([this] { return AreLobbyAssetsLoaded(); }, "the lobby assets");
    // Whether the tutorial was seen is only known once this player's data has loaded; the data
    // of a player before a reload must not decide.
    co_await WaitForLoadCondition([this] { return GetTutorialStatus() != TutorialStatus::Waiting; },
                                  "the player's data");
    if (GetTutorialStatus() == TutorialStatus::Done)
        co_await WaitForLoadCondition([this] { return areRemainingIconsLoaded; }, "the remaining icons");
    // The player's answer is not awaited; a refusal changes nothing.
    if (!Platform::Device::IsPermissionGranted(kNotificationPermission))
        Platform::Device::RequestPermission(kNotificationPermission);
    co_await Platform::Wait::NextFrame();
}

void LobbyManager::OnLoadLobbyComplete() {
    isLobbyLoaded = true;
    if (lobbyLoadStartTimestamp) {
        const double seconds = Owner().RealTimeSinceStart() - *lobbyLoadStartTimestamp + appLoadTimeInSec;
        lastLobbyLoadSeconds = seconds;
        if (auto* analytics = Analytics()) lobbyLoadReportRoutine_ = StartRoutine(analytics->DispatchLobbyLoadEvent(seconds));
        lobbyLoadStartTimestamp.reset();
    }
    Platform::Weak<LobbyManager> self(this);
    tutorialCheckRoutine_.Stop();
    tutorialCheckRoutine_ = StartRoutine(CheckTutorialStatus([self] {
        if (auto* lobby = self.Get()) lobby->AttemptToShowDailySpin();
    }));
    SetTitleStatus("");
    if (auto* dialog = titleDialog.Get()) dialog->Close(false);
    titleDialog = Platform::Weak<TitleDialog>();
}

void LobbyManager::AttemptToShowDailySpin() {
    if (auto* dailySpin = DailySpinManagerLink::Current()) {
        dailySpinRoutine_.Stop();
        dailySpinRoutine_ = StartRoutine(dailySpin->AttemptToShowDailySpinDialog());
        return;
    }
    // No daily bonus on this build: its flow ends at once, as a failed request would end it.
    OstrelLogger::Info("LobbyManager - no daily bonus to offer; deep links are allowed");
    EventDispatcher::TriggerEvent(DailySpinCompleteEvent());
    AllowDeeplinkProcessing();
}

void LobbyManager::AllowDeeplinkProcessing() {
    EventDispatcher::TriggerEvent(AllowMarketingEventProcessing(true));
    if (auto* analytics = Analytics()) analytics->DispatchLobbyReadyEvent();
}
