/*
 * Turns three connection events into an overlay or a dialog. CONNECTION_LOST raises reconnecting
 * and starts one overlay routine, which pulses and counts seconds until the flag drops.
 * RECONNECTED clears the failure count, reports the time and removes the overlay at once;
 * RECONNECT_FAILED lowers the flag, asks for the lost-connection dialog and reports too. The
 * failure count outlives each dialog, since it is kept here and passed on to the new one.
 */
#include "ui/connection/PoorNetworkHandler.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "framework/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/ui/Tweens.h"
#include "ui/connection/LostConnectionDialog.h"
#include "ui/dialogs/PopupManager.h"

using namespace Morrowgate::KestroCasino;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

namespace {
constexpr const char* kSignInAgainBody = "Unable to re-connect, please login again.";
}

// The flag keeps a second start from adding the listeners twice and lets OnDestroyed skip the
// removal when none were added.
void PoorNetworkHandler::OnStarted() {
    if (listening_) return;
    listening_ = true;
    EventDispatcher::AddListener(ToString(BrindelEventType::CONNECTION_LOST), Callback(this, &PoorNetworkHandler::HandleConnectionLost));
    EventDispatcher::AddListener(ToString(BrindelEventType::RECONNECTED), Callback(this, &PoorNetworkHandler::HandleReconnected));
    EventDispatcher::AddListener(ToString(BrindelEventType::RECONNECT_FAILED), Callback(this, &PoorNetworkHandler::HandleReconnectFailed));
}

void PoorNetworkHandler::OnDestroyed() {
    if (!listening_) return;
    listening_ = false;
    EventDispatcher::RemoveListener(ToString(BrindelEventType::CONNECTION_LOST), Callback(this, &PoorNetworkHandler::HandleConnectionLost));
    EventDispatcher::RemoveListener(ToString(BrindelEventType::RECONNECTED), Callback(this, &PoorNetworkHandler::HandleReconnected));
    EventDispatcher::RemoveListener(ToString(BrindelEventType::RECONNECT_FAILED), Callback(this, &PoorNetworkHandler::HandleReconnectFailed));
}

void PoorNetworkHandler::HandleConnectionLost(const Ostrel::Events::IEvent&) {
    ReportHandledError("PoorNetworkHandler: CONNECTION_LOST");
    // Set before the routine starts, since a pass ends the routine at once when the flag is down.
    reconnecting = true;
    QueueReconnectDisplay();
}

// One routine at a time: a repeated CONNECTION_LOST joins the pulse already running.
void PoorNetworkHandler::QueueReconnectDisplay() {
    if (IsTweenRoutine) return;
    IsTweenRoutine = true;
    overlay_ = StartRoutine(OverlayRoutine());
}

// Each pass fades from 1.0 to 0.5 over a second and then adds that second, so a connection
// regained after 3.4 seconds is reported as 3. The flag is read between passes, so after a failure
// the overlay can stay until the current pulse ends.
Platform::Routine PoorNetworkHandler::OverlayRoutine() {
    ShowOverlay(true);
    for (;;) {
        if (!reconnecting) {
            IsTweenRoutine = false;
            ShowOverlay(false);
            co_return;
        }
        Platform::UI::Tweens::Value(1.0f, 0.5f, 1.0f, [this](float alpha) { SetOverlayAlpha(alpha); }, &Object());
        co_await Platform::Wait::Seconds(1.0);
        reconnectionTime += 1.0f;
    }
}

void PoorNetworkHandler::ResetDisplay() {
    IsTweenRoutine = false;
    // A pulse left running would go on beside the next one and count its seconds twice.
    overlay_.Stop();
    // The tween runs apart from the routine, so stopping the routine does not end it.
    Platform::UI::Tweens::KillTweensOf(Object());
    ShowOverlay(false);
}

void PoorNetworkHandler::HandleReconnected(const Ostrel::Events::IEvent&) {
    reconnectAttempts = 0;
    reconnecting = false;
    SendReconnectBI(true);
    ResetDisplay();
}

void PoorNetworkHandler::SendReconnectBI(bool reconnected) {
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchSocketConnectionEvent(reconnected, reconnectionTime);
    reconnectionTime = 0.0f;
}

void PoorNetworkHandler::HandleReconnectFailed(const Ostrel::Events::IEvent&) {
    ReportHandledError("PoorNetworkHandler: RECONNECT_FAILED");
    reconnecting = false;
    CreateLostConnectionDialog(nullptr);
    SendReconnectBI(false);
}

void PoorNetworkHandler::CreateLostConnectionDialog(std::shared_ptr<ErrorGenericDialogData> data) {
    auto* popups = PopupManager::Instance();
    if (!popups) {
        Platform::Log::Error("PoorNetworkHandler: the connection is lost, but there is no popup manager to say so");
        return;
    }
    // A dialog already open speaks for this failure too, so it is neither shown again nor counted.
    if (popups->GetActiveDialog(DialogName::LOST_CONNECTION)) return;
    // Failures 1 to 3 pass the caller's data through, null leaving the template's texts. The
    // fourth replaces it with the sign-in text and gives the dialog 4, which makes its button
    // reload; the count then returns to 0, so the next failure is number 1 again.
    ++reconnectAttempts;
    if (reconnectAttempts > 3) {
        data = std::make_shared<ErrorGenericDialogData>();
        data->Body = kSignInAgainBody;
        data->ButtonText = "OK";
    }
    Platform::GameObject* object = popups->CreatePopup(DialogName::LOST_CONNECTION, {.data = data});
    if (auto* dialog = object ? object->GetComponent<LostConnectionDialog>() : nullptr)
        dialog->SetConnectionAttempts(reconnectAttempts);
    if (reconnectAttempts > 3) reconnectAttempts = 0;
}

void PoorNetworkHandler::ShowOverlay(bool visible) {
    if (auto* background = whiteBG.Get()) background->SetActive(visible);
    if (auto* image = reconnectingImage.Get()) image->Object().SetActive(visible);
}

void PoorNetworkHandler::SetOverlayAlpha(float alpha) {
    if (auto* image = reconnectingImage.Get()) image->SetAlpha(alpha);
    if (auto* background = whiteBG.Get())
        if (auto* image = background->GetComponent<Platform::UI::Image>()) image->SetAlpha(alpha);
}

void PoorNetworkHandler::ReportHandledError(const char* message) {
    if (auto* crashes = Platform::Sdk::CrashReporting::Current()) crashes->ReportHandledError(message);
}
