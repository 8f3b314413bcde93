// The application object's focus rule: a return after longer than the configured threshold is a
// new session and offers the session-expired reload.
#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "events/app/AllowMarketingEventProcessing.h"
#include "events/app/NewSessionEvent.h"
#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "events/app/ToggleBalanceBlock.h"
#include "events/lobby/ResetNavButtonWidgetStack.h"
#include "events/ui/PlayQueuedPopups.h"
#include "framework/core/ClockTime.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/InvariantFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/LocalSettings.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Core::ClockTime;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
using Ostrel::Text::InvariantFormat;

// Open reward and purchase dialogs behind which the session-expired dialog waits.
constexpr const char* kDialogsToWaitFor[] = {"MARKETING_GENERIC", "PURCHASE_CONFIRM", "PURCHASE_CONFIRM_BASIC",
                                              "RVA_COLLECT", "LEVEL_UP_MOMENT"};

} // namespace

void App::OnFocusChanged(bool focused) {
    if (focused)
        OnFocusRegained();
    else
        OnFocusLost();
}

// Stores the start of the absence under the key that OnFocusRegained reads, and holds marketing
// events back until that method allows them again.
void App::OnFocusLost() {
    EventDispatcher::TriggerEvent(AllowMarketingEventProcessing(false));
    if (auto* settings = Platform::LocalSettings::Current())
        settings->SetString(APP_BACKGROUNDED_KEY, InvariantFormat::RoundTrip(Owner().UtcNow()));
}

void App::OnFocusRegained() {
    // At the resolution of the stored text (100 ns), so an absence of exactly the threshold
    // is not pushed over it by the digits the text drops.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Example with a threshold of 300 s: focus lost at 0.00000015 s is stored as 0.0000001, and a
    // return at 300.00000015 is floored to 300.0000001. The difference is exactly 300, where the
    // unfloored time would exceed it.
    const auto now = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::floor<Ticks>(Owner().UtcNow()));
    auto* settings = Platform::LocalSettings::Current();
    std::optional<std::chrono::system_clock::duration> away;
    if (settings && settings->HasKey(APP_BACKGROUNDED_KEY)) {
        auto since = InvariantFormat::ParseRoundTrip(settings->GetString(APP_BACKGROUNDED_KEY));
        // Stays empty when the text does not read or when the difference cannot be represented;
        // both count as a very long absence below.
        away = since ? ClockTime::Difference(now, *since) : std::nullopt;
        if (!away) OstrelLogger::Warning("App - the stored background start does not read as a time; a new session starts");
    }
    // Missing or unreadable: counted from the earliest representable time (0001-01-01), longer
    // than any threshold.
    constexpr double kSecondsFromYearOneToEpoch = 62135596800.0;
    // At 1970-01-02 00:00 UTC the fallback gives 86400 + 62135596800 = 62135683200 seconds.
    const double secondsAway = away ? std::chrono::duration<double>(*away).count()
                                    : std::chrono::duration<double>(now.time_since_epoch()).count() +
                                          kSecondsFromYearOneToEpoch;
    // Written only after the old value was read, otherwise the absence would measure as zero. If
    // focus is regained twice without a loss between, the second absence counts from here.
    if (settings) settings->SetString(APP_BACKGROUNDED_KEY, InvariantFormat::RoundTrip(now));

    // An absence of exactly the threshold is not a new session. While a reload routine is still
    // running, no second one is started.
    if (secondsAway > sessionTimeoutThreshold && !ForceReloadRoutine.IsRunning()) {
        EventDispatcher::TriggerEvent(NewSessionEvent());
        ForceReloadRoutine = StartRoutine(HandleAppBackgroundedOverThresholdTime(secondsAway));
        // Leaves before marketing events are allowed again, so this path does not lift the hold
        // set by OnFocusLost.
        return;
    }
    EventDispatcher::TriggerEvent(AllowMarketingEventProcessing(true));
}

// A dialog that is being destroyed no longer counts, so the next expiry can open a new one.
bool App::IsForceReloadDialogTracked() const {
    auto* dialog = forceReloadDialogTracker.Get();
    return dialog && !dialog->IsDestroying();
}

// Waits until reloads are unblocked and only then looks at the profile and the dialogs, since both
// may change during the wait.
Platform::Routine App::HandleAppBackgroundedOverThresholdTime(double secondsAway) {
    while (isForceReloadBlocked) co_await Platform::Wait::NextFrame();

    // With nobody signed in there is no session to report as expired; the configuration is fetched
    // again without asking.
    if (!userInfo_) {
        FetchServerConfig(nullptr, nullptr);
        co_return;
    }
    if (IsForceReloadDialogTracked()) co_return;

    auto* dialogs = AppDialogsLink::Current();
    if (!dialogs) {
        OstrelLogger::Error("App - the session expired, but no dialog can say so");
        co_return;
    }
    // The dialog may outlive the application object, so its action holds a weak reference.
    Platform::Weak<App> self(this);
    auto relogin = [self] {
        if (App* app = self.Get()) app->AttemptRelogin();
    };
    // The first of these found open decides: the message is queued behind it and the routine ends.
    // The force-reload report below belongs to the direct opening only.
    for (const char* name : kDialogsToWaitFor) {
        if (!dialogs->IsDialogOpen(name)) continue;
        forceReloadDialogTracker = dialogs->QueueErrorDialog(SESSION_EXPIRED_TITLE, SESSION_EXPIRED_BODY, relogin);
        EventDispatcher::TriggerEvent(PlayQueuedPopups(0));
        co_return;
    }
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance()) analytics->DispatchForceReloadEvent(secondsAway);
    forceReloadDialogTracker = dialogs->OpenErrorDialog(SESSION_EXPIRED_TITLE, SESSION_EXPIRED_BODY, true, relogin);
}

// Runs from the session-expired dialog. The configuration fetch is started without callbacks, and
// the events follow without waiting for its result.
void App::AttemptRelogin() {
    FetchServerConfig(nullptr, nullptr);
    EventDispatcher::TriggerEvent(ToggleBalanceBlock(false, "Force Reload", false));
    EventDispatcher::TriggerEvent(ResetNavButtonWidgetStack());
    EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(true));
}

} // namespace Morrowgate::KestroCasino
