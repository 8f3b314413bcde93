// The application object's smaller services: input blocking, vault details and the booster timer.
#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "events/app/BoosterExpiredEvent.h"
#include "framework/core/AppInfo.h"
#include "framework/core/ClockTime.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/InvariantFormat.h"
#include "platform/engine/Engine.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Core::ClockTime;
using Ostrel::Logging::OstrelLogger;
using Ostrel::Text::InvariantFormat;

// The store the vault is bought in.
std::string StoreName() { return Ostrel::Core::AppInfo::IsAmazonPlatform() ? "Amz" : "Android"; }

// Missing text and text that fits neither pattern both end as nullopt.
std::optional<InvariantFormat::TimePoint> ParseEndTime(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    if (auto utc = InvariantFormat::ParseRoundTrip(*text)) return utc;
    // The general pattern carries no zone; the server writes UTC.
    if (auto wall = InvariantFormat::ParseGeneralDateTime(*text))
        return ClockTime::FromLocal(*wall, std::chrono::minutes(0));
    return std::nullopt;
}

// A booster's end on this device's clock: the server's time less the server-time offset. Nothing
// when either does not read or the clock cannot hold the result.
std::optional<InvariantFormat::TimePoint> LocalEndTime(const App::UserInfoBooster& booster,
                                                       std::chrono::system_clock::duration timeDifference) {
    // With a server end of 12:00:00 and an offset of five minutes, the booster ends at 11:55:00 on
    // this device's clock.
    auto end = ParseEndTime(booster.endTime);
    return end ? ClockTime::Subtract(*end, timeDifference) : std::nullopt;
}

// Releases a temporary hold however its routine ends (finished or stopped with its owner).
struct TemporaryHold {
    // The holds pointer leads into the application object itself, so it may be followed only while
    // this weak reference still finds that object.
    Platform::Weak<App> app;
    InputBlockerHolds* holds = nullptr;
    uint64_t hold = 0;
    // A hold of 0 means none was taken.
    ~TemporaryHold() {
        if (hold != 0 && app.Get()) holds->ReleaseTemporary(hold);
    }
};

} // namespace

void App::BlockInput(bool showBusyIndicator) { inputBlocker.Block(showBusyIndicator); }

void App::UnblockInput() { inputBlocker.Unblock(); }

Platform::Routine App::TemporarilyBlockInput(float seconds, bool showBusyIndicator) {
    // Built in place and not copied: a copy's destructor would release the same hold a second
    // time. It lives in the routine's frame, so it lasts through the wait below.
    TemporaryHold hold{Platform::Weak<App>(this), &inputBlocker, inputBlocker.TakeTemporary(showBusyIndicator)};
    co_await Platform::Wait::Seconds(seconds);
}

// One pair of callbacks is kept on the object. A later call replaces it, and the answer to an
// earlier request then goes to the later pair.
void App::GetVaultDetails(VaultSuccess onSuccess, VaultFailure onFail) {
    OnVaultSuccess = std::move(onSuccess);
    OnVaultFailure = std::move(onFail);
    if (!gameService_) return;
    // The request is made for a user id, so without one the failure callback runs at once, with a
    // null result because no request was sent.
    if (!userInfo_ || !userInfo_->ID) {
        OstrelLogger::Warning("App - vault details asked for before sign-in");
        if (OnVaultFailure) OnVaultFailure(nullptr, "App.GetVaultDetails() - nobody is signed in");
        return;
    }
    Platform::Weak<App> self(this);
    gameService_->PiggyBank->PiggyBankDetails(
        *userInfo_->ID, StoreName(),
        [self](const Ostrel::GameHub::WebRequestResultPtr& result, const std::optional<PiggyBankResponse>& answer) {
            App* app = self.Get();
            if (!app) return;
            if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
                analytics->DispatchBackendAPIEvent("piggy_bank", true, "");
            // An answer without a body becomes a default response, so the success callback gets a
            // reply to read in that case too.
            const PiggyBankResponse reply = answer.value_or(PiggyBankResponse{});
            if (app->OnVaultSuccess) app->OnVaultSuccess(result, reply);
            // The callback may have destroyed the application object, so the weak reference is
            // asked again. The cohort is stored after the callback, which therefore runs while the
            // previous one is still in place; a reply without a cohort clears it.
            if (App* still = self.Get()) still->vaultCohort_ = reply.Cohort.value_or("");
        },
        [self](const Ostrel::GameHub::WebRequestResultPtr& result, const std::string& message) {
            App* app = self.Get();
            if (!app) return;
            if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
                analytics->DispatchBackendAPIEvent("piggy_bank", false, message);
            if (app->OnVaultFailure) app->OnVaultFailure(result, message);
        });
}

bool App::IsBoosterActuallyActive(const UserInfoBooster& booster) const {
    auto end = LocalEndTime(booster, timeDifference);
    // An end that does not read counts as inactive, and so does one that falls exactly on the
    // current moment.
    return end && *end > Owner().UtcNow();
}

// Restarts the timer from the current list. The old routine is stopped first, so at most one wait
// is pending. The checks here are also what lets HandleBoosterDuration dereference the profile and
// its boosters.
void App::ProcessUserBoosters() {
    boostersDurationRoutine.Stop();
    if (userInfo_ && userInfo_->Boosters && !userInfo_->Boosters->empty())
        boostersDurationRoutine = StartRoutine(HandleBoosterDuration());
}

// Waits for the nearest end only, sends one event and finishes; a later booster needs another
// ProcessUserBoosters call.
Platform::Routine App::HandleBoosterDuration() {
    const auto now = Owner().UtcNow();
    std::optional<std::chrono::system_clock::duration> earliest;
    for (const auto& booster : *userInfo_->Boosters) {
        auto end = LocalEndTime(booster, timeDifference);
        auto left = end ? ClockTime::Difference(*end, now) : std::nullopt;
        if (!left) {
            OstrelLogger::Warning("App - a booster's end time does not read as a time: " + booster.endTime.value_or(""));
            continue;
        }
        // Boosters that are already over are passed by. With -30, 600 and 90 seconds left, 90 is
        // kept and the wait below lasts 91 seconds.
        if (left->count() > 0 && (!earliest || *left < *earliest)) earliest = left;
    }
    if (!earliest) co_return;
    // The extra second puts the wake-up past the end, so that IsBoosterActuallyActive no longer
    // counts this booster when the event goes out.
    co_await Platform::Wait::RealSeconds(std::chrono::duration<double>(*earliest).count() + 1.0);
    Ostrel::Events::EventDispatcher::TriggerEvent(BoosterExpiredEvent());
}

} // namespace Morrowgate::KestroCasino
