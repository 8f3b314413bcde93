// The router's queue, its gate and the holds of actions that wait for their dialogs.
#include "lobby/router/URLHandler.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "events/app/AllowMarketingEventProcessing.h"
#include "events/app/DeeplinksCompleted.h"
#include "events/games/IAMShowingEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/LobbyManager.h"
#include "lobby/router/RouterLinks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/json/OutsideJson.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"

using Morrowgate::KestroCasino::AllowMarketingEventProcessing;
using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DeeplinksCompleted;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::RouterLobbyLink;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

// A duplicate returns before it registers, so each event reaches one router only and listening_
// stays false for the duplicate.
void URLHandler::OnCreated() {
    SceneSingleton<URLHandler>::OnCreated();
    if (IsDuplicate()) return;
    EventDispatcher::AddListener("POPUP_CLOSE_COMPLETE", Callback(this, &URLHandler::OnPopupClosed));
    EventDispatcher::AddListener("MARKETING_EVENTS_ALLOWED", Callback(this, &URLHandler::OnAllowMarketingEvents));
    listening_ = true;
}

// A duplicate never listened and has nothing to undo. The loop runs over a copy of holds_, because
// a release action triggers events whose handlers may change the list.
void URLHandler::OnDestroyed() {
    if (!listening_) return;
    EventDispatcher::RemoveListener("POPUP_CLOSE_COMPLETE", Callback(this, &URLHandler::OnPopupClosed));
    EventDispatcher::RemoveListener("MARKETING_EVENTS_ALLOWED", Callback(this, &URLHandler::OnAllowMarketingEvents));
    listening_ = false;
    // Campaign chips held back for a dialog that will never close are shown now.
    for (auto& hold : std::vector<HoldPtr>(holds_)) hold->Release();
    holds_.clear();
}

void URLHandler::SpecializedDeeplinkHandler(const std::string& payload) {
    // A duplicate is the current link until it goes at the end of its frame.
    if (IsDuplicate()) {
        // The live != this test keeps the forwarding from calling itself without end.
        if (auto* live = Instance(); live && live != this) live->SpecializedDeeplinkHandler(payload);
        return;
    }
    auto json = NormaliseDeeplink(payload);
    // The address may carry a campaign's payload: not logged.
    if (!json) {
        OstrelLogger::Warning("URLHandler - a link without a readable payload is dropped");
        return;
    }
    AddToQueue(*json, DEEPLINK_SOURCE, 0);
}

// The text is parsed and written out again, so what enters the queue is one compact JSON object,
// whatever its spacing was. Arrays, plain values and broken text stop here.
void URLHandler::HandleURL(const std::string& serializedPayload, const std::string& source, double waitDuration) {
    auto document = Platform::Json::TryParse<nlohmann::ordered_json>(serializedPayload);
    if (!document || !document->is_object()) {
        OstrelLogger::Warning("URLHandler - a marketing payload that is not a JSON object is dropped");
        return;
    }
    // With the replace handler, invalid UTF-8 becomes a substitute character; the default handler
    // would throw.
    AddToQueue(document->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), source, waitDuration);
}

void URLHandler::HandleURL(const std::map<std::string, std::string>& deserializedPayload, const std::string& source) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : deserializedPayload) object[key] = value;
    AddToQueue(object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), source, 1.5);
}

bool URLHandler::AddToQueue(const std::string& payload, const std::string&, double waitDuration) {
    // The payload being handled has already left the queue and does not count: with one running
    // and 16 waiting, the next is refused.
    if (messageQueue.size() >= MAX_QUEUED_PAYLOADS) {
        OstrelLogger::Warning("URLHandler - {0} payloads wait already; a further one is dropped",
                              static_cast<int64_t>(messageQueue.size()));
        return false;
    }
    messageQueue.push_back({payload, waitDuration});
    // One routine drains the queue. If it is still running, its loop picks up the new payload; a
    // second routine would run two payloads side by side.
    if (!runningRoutine.IsRunning()) runningRoutine = StartRoutine(RunQueuedRoutines());
    return true;
}

// Runs payloads strictly in order, each one to its end. DeeplinksCompleted goes out once the queue
// is found empty, so a payload added during the last one still runs before it.
Platform::Routine URLHandler::RunQueuedRoutines() {
    while (!messageQueue.empty()) {
        QueuedPayload next = std::move(messageQueue.front());
        // The entry is moved out and popped before the wait, as the queue may grow while the
        // payload runs.
        messageQueue.pop_front();
        co_await HandlePayloadsWithMultipleActions(std::move(next.payload), next.waitDuration);
    }
    EventDispatcher::TriggerEvent(DeeplinksCompleted());
}

void URLHandler::HandlePayloadDirect(const std::string& payload) {
    if (IsDuplicate()) {
        if (auto* live = Instance(); live && live != this) live->HandlePayloadDirect(payload);
        return;
    }
    // Handles of finished routines are dropped at each call, so the list holds little more than
    // what still runs.
    std::erase_if(directRoutines_, [](const Platform::RoutineHandle& routine) { return !routine.IsRunning(); });
    directRoutines_.push_back(StartRoutine(RunDirectPayload(payload)));
}

// Takes neither the queue nor the MayProcessLinks gate. At most one action runs, and the popup
// word wins: text with both "popup" and "launchgame" only shows the popup.
Platform::Routine URLHandler::RunDirectPayload(std::string payload) {
    if (payload.find(POPUP_ACTION) != std::string::npos)
        co_await DisplayPopup(std::move(payload));
    else if (payload.find(LAUNCH_ACTION) != std::string::npos)
        co_await LaunchGame(std::move(payload));
}

// A registered lobby link decides alone: when it says the lobby is not loaded, the controller is
// not asked.
bool URLHandler::MayProcessLinks() const {
    if (!allowLinkProcessing) return false;
    // Processing is also allowed on a return from the background, which may come before any
    // sign-in; links act for a signed-in player in a loaded lobby only.
    auto* app = App::Instance();
    if (!app || !app->UserInfo() || app->AuthHash().empty()) return false;
    if (auto* lobby = RouterLobbyLink::Current()) return lobby->IsLobbyLoaded();
    auto* controller = LobbyManager::Instance();
    return controller && controller->isLobbyLoaded;
}

void URLHandler::OnAllowMarketingEvents(const Ostrel::Events::IEvent& event) {
    const auto* allow = dynamic_cast<const AllowMarketingEventProcessing*>(&event);
    if (!allow) return;
    // A queued payload tests this flag again while it waits, so setting it is enough to let the
    // queue go on. When a routine is running, DeeplinksCompleted is left to the end of that
    // routine.
    allowLinkProcessing = allow->allowProcessing;
    // Only a lobby that is ready has nothing left to run; a stop says nothing of that.
    if (allowLinkProcessing && messageQueue.empty() && !runningRoutine.IsRunning())
        EventDispatcher::TriggerEvent(DeeplinksCompleted());
}

void URLHandler::OnIAMShowing(const Ostrel::Events::IEvent& event) {
    if (const auto* showing = dynamic_cast<const Morrowgate::KestroCasino::IAMShowingEvent*>(&event))
        isIAMShowing = showing->isShowing;
}

// The flag is set before the action runs, so a release that comes back through the action's own
// events returns at once. Moving the action out also frees what it captured once it has run.
void URLHandler::Hold::Release() {
    if (released) return;
    released = true;
    if (auto action = std::move(onRelease)) action();
}

// Moves a hold from waiting for an answer to waiting for a dialog. A null object, or one without a
// KBDialog, releases it at once so that the queue cannot stall on it.
void URLHandler::HoldOn(const HoldPtr& hold, Platform::GameObject* dialog) {
    auto* kb = dialog ? dialog->GetComponent<KBDialog>() : nullptr;
    if (!kb) {
        hold->Release();
        UpdateHoldFlag();
        return;
    }
    // The raw pointer is only compared with the one in the close event; the weak reference tells
    // whether the dialog still exists.
    hold->dialog = kb;
    hold->object = Platform::Weak<Platform::GameObject>(dialog);
    hold->waitingForDialog = true;
    UpdateHoldFlag();
}

void URLHandler::OnPopupClosed(const Ostrel::Events::IEvent& event) {
    const auto* closed = dynamic_cast<const PopupManager::PopupCloseCompleteEvent*>(&event);
    if (!closed || !closed->dialog) return;
    // Only the hold on that very dialog ends.
    for (auto& hold : std::vector<HoldPtr>(holds_))
        if (hold->waitingForDialog && hold->dialog == closed->dialog) hold->Release();
    UpdateHoldFlag();
}

// Ownership is shared: the list, the waiting routine and a claim's callbacks may each keep the
// hold, so it outlives its removal from holds_.
URLHandler::HoldPtr URLHandler::NewHold() {
    auto hold = std::make_shared<Hold>();
    holds_.push_back(hold);
    UpdateHoldFlag();
    return hold;
}

// Looks at the hold once per frame. It ends when the hold is released, when its dialog object is
// gone, or when the limit passes before a dialog was attached.
Platform::Routine URLHandler::WaitForHold(HoldPtr hold, double answerLimitSeconds) {
    auto* engine = Platform::Engine::Current();
    const double start = engine ? engine->TimeSinceStart() : 0;
    while (!hold->released) {
        // A dialog destroyed without its close notice ends its hold too.
        if (hold->waitingForDialog && !hold->object.Get()) {
            hold->Release();
            break;
        }
        const double waited = engine ? engine->TimeSinceStart() - start : 0;
        // The limit covers only the time before HoldOn attaches a dialog. With a limit of 30, an
        // answer after 5 seconds followed by a minute of reading does not time out. Giving up here
        // leaves the hold unreleased and in holds_, so a late dialog's close still finds it and
        // runs its action.
        if (!hold->waitingForDialog && waited >= answerLimitSeconds) {
            OstrelLogger::Warning("URLHandler - no answer in {0} s; the next payload goes on", answerLimitSeconds);
            break;
        }
        co_await Platform::Wait::NextFrame();
    }
    UpdateHoldFlag();
}

void URLHandler::UpdateHoldFlag() {
    // Released holds leave the list here, so holdAction is true exactly while one is left.
    std::erase_if(holds_, [](const HoldPtr& hold) { return hold->released; });
    holdAction = std::any_of(holds_.begin(), holds_.end(), [](const HoldPtr& hold) { return !hold->released; });
}
