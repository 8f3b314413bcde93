/*
 * Makes dialogs from templates, opens them or holds them in a queue, and keeps one active record
 * per name. A request passes through InstantiatePopup, receives its data and runs Init, then goes
 * to OpenPopup or into queuedPopups_. PlayQueue opens the held copies one at a time when nothing
 * else is open. The close-complete event destroys the dialog and removes its record, which lets
 * the queue move on. Records are weak, so entries whose object is gone are purged before lookups.
 */
#include "ui/dialogs/PopupManager.h"

#include <algorithm>

#include "framework/events/EventDispatcher.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/dialogs/KBDialog.h"
#include "events/ui/PlayQueuedPopups.h"
#include "events/ui/StopQueuedPopups.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
using Platform::GameObject;

PopupManager* PopupManager::Instance() { return instance_.Get(); }

void PopupManager::OnCreated() {
    // A second manager removes itself and leaves registered_ false, so its OnDestroyed does not
    // touch the live manager's listeners or instance.
    if (PopupManager* live = instance_.Get(); live && live != this) {
        Object().Destroy();
        return;
    }
    instance_ = this;
    registered_ = true;
    AddListeners(true);
    // If a dialog is listed twice, the later entry wins.
    for (const auto& entry : DialogEntryList) {
        templates_[entry.Dialog] = entry.Template;
        layers_[entry.Dialog] = entry.PlacementLayer;
        parents_[entry.Dialog] = entry.ParentTransform;
    }
    for (const auto& entry : LayerList) layerContainers_[entry.PlacementLayer] = entry.Layer;
}

void PopupManager::OnDestroyed() {
    if (!registered_) return;
    AddListeners(false);
    registered_ = false;
    if (instance_.Get() == this) instance_.Reset();
    templates_.clear();
    layers_.clear();
    parents_.clear();
    layerContainers_.clear();
}

void PopupManager::AddListeners(bool add) {
    // Removal builds a new Callback from the same object and method, so the two must compare equal
    // for the listener to be found.
    auto apply = [add](BrindelEventType key, const Callback& callback) {
        if (add)
            EventDispatcher::AddListener(ToString(key), callback);
        else
            EventDispatcher::RemoveListener(ToString(key), callback);
    };
    apply(BrindelEventType::DIALOG_OPEN_COMPLETE, Callback(this, &PopupManager::OnDialogOpenComplete));
    apply(BrindelEventType::DIALOG_CLOSE_COMPLETE, Callback(this, &PopupManager::OnDialogCloseComplete));
    apply(BrindelEventType::PLAY_QUEUED_POPUPS, Callback(this, &PopupManager::OnPlayQueuedPopups));
    apply(BrindelEventType::STOP_QUEUED_POPUPS, Callback(this, &PopupManager::OnStopQueuedPopups));
}

GameObject* PopupManager::CreatePopup(DialogName name, const PopupOptions& options) {
    // Null means a dialog of this name, or of the name the copy answers to, is already open.
    GameObject* copy = InstantiatePopup(name);
    if (!copy) return nullptr;
    auto* dialog = copy->GetComponent<KBDialog>();
    // Data and callback go in before Init, because a dialog may read them there;
    // ErrorGenericDialog throws without its data.
    if (options.data) dialog->SetDialogData(options.data);
    if (options.onClose) dialog->SetCallbackData(options.onClose);
    try {
        dialog->Init();
    } catch (...) {
        // A copy that could not be set up must not stay on screen with its scrim.
        GameObject::Destroy(copy);
        throw;
    }
    // The input blocker skips the queue because it has to cover a wait at once. Other popups join
    // the queue while it is playing, even without addToQueue, so they cannot open over the queued
    // one.
    if (name != DialogName::INPUT_BLOCKER && (runningPopupDequeue_ || options.addToQueue)) {
        // Init has already run, so the copy is complete but must stay hidden until its turn.
        copy->SetActive(false);
        queuedPopups_.push_back(copy);
    } else {
        OpenPopup(copy, options.skipAnim);
    }
    return copy;
}

GameObject* PopupManager::CreateQueuedPopup(DialogName name, DialogDataPtr data, DialogCallback onClose) {
    return CreatePopup(name, PopupOptions{std::move(data), std::move(onClose), false, true});
}

GameObject* PopupManager::InstantiatePopup(DialogName name) {
    // Only active dialogs count, so several copies of one name can wait in the queue, such as two
    // errors in a row.
    if (IsOpen(name)) return nullptr;
    auto found = templates_.find(name);
    if (found == templates_.end() || found->second.empty()) {
        throw Ostrel::Exceptions::ArgumentException(Object().Name() + ".InstantiatePopup() - invalid popup name:" +
                                                    std::string(ToString(name)));
    }
    GameObject* parent = nullptr;
    // The entry's own parent wins; if it is unset or gone, the container of the entry's layer is
    // used, and without either the parent is null.
    if (auto p = parents_.find(name); p != parents_.end()) parent = p->second.Get();
    if (!parent)
        if (auto layer = layerContainers_.find(layers_[name]); layer != layerContainers_.end()) parent = layer->second.Get();
    GameObject* copy = Owner().Instantiate(found->second, parent);
    auto* dialog = copy->GetComponent<KBDialog>();
    if (!dialog)
        throw Ostrel::Exceptions::InvalidOperationException(Object().Name() +
                                                            ".InstantiatePopup() - popup must inherit from KBDialog.");
    // A copy made under one name may answer another that is open (PURCHASE_CONFIRM_BASIC).
    if (dialog->GetDialogName() != name && IsOpen(dialog->GetDialogName())) {
        GameObject::Destroy(copy);
        return nullptr;
    }
    // Set before the dialog opens, so an opening step such as the input blocker's can already find
    // its scrim.
    dialog->SetScrimTemplate(scrimTemplate);
    return copy;
}

void PopupManager::OpenPopup(GameObject* object, bool skipAnim) {
    if (!object) return;
    auto* dialog = object->GetComponent<KBDialog>();
    if (!dialog) return;
    DialogName name = dialog->GetDialogName();
    // Checked again here because a queued copy may have been made long before, when its name was
    // still free.
    if (IsOpen(name)) {
        OstrelLogger::Error("{0}.OpenPopup() - {1} is already open; the second copy is dropped", Object().Name(),
                            std::string(ToString(name)));
        GameObject::Destroy(object);
        return;
    }
    // Listeners hear of the popup before its opening starts; PopupOpenCompleteEvent follows once
    // it has finished.
    EventDispatcher::TriggerEvent(PopupOpenEvent(dialog));
    dialog->Open(skipAnim);
    activeDialogs_[name] = object;
}

KBDialog* PopupManager::GetActiveDialog(DialogName name) const {
    ForgetGone();
    auto found = activeDialogs_.find(name);
    if (found == activeDialogs_.end()) return nullptr;
    GameObject* object = found->second.Get();
    return object ? object->GetComponent<KBDialog>() : nullptr;
}

int PopupManager::GetActiveDialogCount() const {
    ForgetGone();
    return static_cast<int>(activeDialogs_.size());
}

void PopupManager::CloseActiveDialogsByName(DialogName name, bool skipAnim) {
    // Walks a copy, because a close that completes at once would erase from activeDialogs_ during
    // the loop.
    auto copy = activeDialogs_;
    for (auto& [key, weak] : copy) {
        GameObject* object = weak.Get();
        if (!object) continue;
        auto* dialog = object->GetComponent<KBDialog>();
        // Compares the name the dialog itself gives, not the key it was recorded under.
        if (dialog && dialog->GetDialogName() == name) dialog->Close(skipAnim);
    }
}

void PopupManager::CloseAllActiveDialogs(bool skipAnim) {
    // A copy for the same reason as above. Queued popups are not active and stay in the queue.
    auto copy = activeDialogs_;
    for (auto& [key, weak] : copy) {
        GameObject* object = weak.Get();
        if (!object) continue;
        if (auto* dialog = object->GetComponent<KBDialog>()) dialog->Close(skipAnim);
    }
}

// Records a dialog that this class did not make, such as the loading screen, and replaces an
// earlier record of that name without closing its dialog.
void PopupManager::AddToActiveDialogs(DialogName name, GameObject* dialog) { activeDialogs_[name] = dialog; }

void PopupManager::OnDialogOpenComplete(const Ostrel::Events::IEvent& event) {
    auto* open = dynamic_cast<const BaseDialog::OpenCompleteEvent*>(&event);
    if (!open || !open->dialog) return;
    // A dialog that opened without being recorded here is not announced.
    if (IsOpen(open->dialog->GetDialogName()))
        EventDispatcher::TriggerEvent(PopupOpenCompleteEvent(dynamic_cast<KBDialog*>(open->dialog)));
}

void PopupManager::OnDialogCloseComplete(const Ostrel::Events::IEvent& event) {
    auto* closed = dynamic_cast<const BaseDialog::CloseCompleteEvent*>(&event);
    if (!closed || !closed->dialog) return;
    // Closed before the queue reached it: it would open as a dialog that can no longer close.
    GameObject* closedObject = &closed->dialog->Object();
    auto queued = std::find_if(queuedPopups_.begin(), queuedPopups_.end(),
                               [closedObject](const auto& weak) { return weak.Get() == closedObject; });
    if (queued != queuedPopups_.end()) {
        // It was never open, so it leaves without a PopupCloseCompleteEvent.
        queuedPopups_.erase(queued);
        GameObject::Destroy(closedObject);
        return;
    }
    ForgetGone();
    auto found = activeDialogs_.find(closed->dialog->GetDialogName());
    if (found == activeDialogs_.end()) return;
    // Only the recorded dialog's own close forgets it; another of the same name leaves it open.
    GameObject* recorded = found->second.Get();
    if (recorded != &closed->dialog->Object()) return;
    GameObject::Destroy(recorded);
    activeDialogs_.erase(found);
    // Sent after the record is erased, so a listener can open the same name again straight away.
    EventDispatcher::TriggerEvent(PopupCloseCompleteEvent(dynamic_cast<KBDialog*>(closed->dialog)));
}

void PopupManager::OnPlayQueuedPopups(const Ostrel::Events::IEvent& event) {
    auto* play = dynamic_cast<const PlayQueuedPopups*>(&event);
    // A second player could open two queued popups together.
    if (playQueue_.IsRunning()) return;
    // An event of another type plays the queue without a delay.
    playQueue_ = StartRoutine(PlayQueue(play ? play->delay : 0));
}

void PopupManager::OnStopQueuedPopups(const Ostrel::Events::IEvent&) {
    if (!playQueue_.State()) return;
    StopRoutine(playQueue_);
    // The stopped routine can no longer clear this itself. Left true, it would send new popups
    // into a queue that nobody plays. The waiting popups remain for the next play event.
    runningPopupDequeue_ = false;
}

Platform::Routine PopupManager::PlayQueue(float delay) {
    // Returns before the flag is set, so playing an empty queue does not divert later popups into
    // it.
    if (queuedPopups_.empty()) co_return;
    // Set before the delay, so popups requested during the wait already line up behind the others.
    runningPopupDequeue_ = true;
    co_await Platform::Wait::Seconds(delay);
    while (!NoneOpen()) co_await Platform::Wait::NextFrame();
    // With two queued errors, the first opens, the loop waits until nothing is open, pauses 0.1
    // seconds and then opens the second. Copies destroyed while waiting are skipped.
    while (true) {
        while (!queuedPopups_.empty() && !queuedPopups_.front().Get()) queuedPopups_.pop_front();
        if (queuedPopups_.empty()) {
            // From here on, CreatePopup opens dialogs directly again.
            runningPopupDequeue_ = false;
            co_return;
        }
        // Held weakly, because the copy may be destroyed during the waits below.
        Platform::Weak<GameObject> next = queuedPopups_.front();
        // An input blocker or the loading screen may have opened in the pause; one per name.
        while (NameIsOpen(next.Get())) co_await Platform::Wait::NextFrame();
        queuedPopups_.pop_front();
        if (!next.Get() || next->IsDestroying()) continue;
        OpenPopup(next.Get(), false);
        while (!NoneOpen()) co_await Platform::Wait::NextFrame();
        co_await Platform::Wait::Seconds(0.1);
    }
}

bool PopupManager::NameIsOpen(const GameObject* dialog) const {
    // A destroyed copy arrives as null and counts as not open, which ends the queue's wait for it.
    auto* kb = dialog ? dialog->GetComponent<KBDialog>() : nullptr;
    return kb && IsOpen(kb->GetDialogName());
}

// Counts every active record, so an input blocker or the loading screen also holds the queue back.
bool PopupManager::NoneOpen() const { return GetActiveDialogCount() == 0; }

bool PopupManager::IsOpen(DialogName name) const {
    ForgetGone();
    return activeDialogs_.count(name) > 0;
}

void PopupManager::ForgetGone() const {
    // An object destroyed without a close event would otherwise keep its name taken, blocking new
    // copies and stalling the queue.
    std::erase_if(activeDialogs_, [](const auto& entry) { return entry.second.Get() == nullptr; });
}

} // namespace Morrowgate::KestroCasino
