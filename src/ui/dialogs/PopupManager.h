#pragma once
// The only way to open a popup: one dialog template per DialogName with the place its copies go,
// the set of open dialogs (at most one per name, keyed by the name the dialog's own class
// answers) and the popup queue, played one dialog at a time by PLAY_QUEUED_POPUPS. A scene
// component of the lobby scene with its own static instance. Main thread only.
//
// Close order: DIALOG_CLOSE_COMPLETE, destroy and forget, POPUP_CLOSE_COMPLETE, close callback.
// Only one queue player runs at a time, and a queued dialog whose name is open waits, so the
// open set never loses a dialog.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "framework/events/BaseEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/DialogData.h"
#include "ui/dialogs/DialogName.h"
#include "ui/dialogs/DialogPlacementLayer.h"

class KBDialog;

namespace Platform {
class GameObject;
}

namespace Ostrel::Events {
class IEvent;
}

namespace Morrowgate::KestroCasino {

// One dialog entry as set up with the scene.
struct PopupListEditor {
    DialogName Dialog = DialogName::UNDEFINED;
    std::string Template;
    DialogPlacementLayer PlacementLayer = DialogPlacementLayer::FOREGROUND;
    // Overrides the layer when set.
    Platform::Weak<Platform::GameObject> ParentTransform;
};

// One layer container as set up with the scene.
struct LayerListEditor {
    DialogPlacementLayer PlacementLayer = DialogPlacementLayer::FOREGROUND;
    Platform::Weak<Platform::GameObject> Layer;
};

// How a popup is made. Named members keep a flag and a callback from being confused.
struct PopupOptions {
    DialogDataPtr data{};
    DialogCallback onClose{};
    bool skipAnim = false;
    // Wait, inactive, for PLAY_QUEUED_POPUPS.
    bool addToQueue = false;
};

class PopupManager : public Platform::Component {
public:
    class PopupOpenEvent : public Ostrel::Events::BaseEvent {
    public:
        explicit PopupOpenEvent(KBDialog* dialog) : BaseEvent(BrindelEventType::POPUP_OPEN), dialog(dialog) {}
        KBDialog* dialog;
    };
    class PopupOpenCompleteEvent : public Ostrel::Events::BaseEvent {
    public:
        explicit PopupOpenCompleteEvent(KBDialog* dialog)
            : BaseEvent(BrindelEventType::POPUP_OPEN_COMPLETE), dialog(dialog) {}
        KBDialog* dialog;
    };
    class PopupCloseCompleteEvent : public Ostrel::Events::BaseEvent {
    public:
        explicit PopupCloseCompleteEvent(KBDialog* dialog)
            : BaseEvent(BrindelEventType::POPUP_CLOSE_COMPLETE), dialog(dialog) {}
        KBDialog* dialog;
    };

    // Set with the scene, before the manager's creation hook runs.
    std::string scrimTemplate;
    std::vector<PopupListEditor> DialogEntryList;
    std::vector<LayerListEditor> LayerList;

    static PopupManager* Instance();

    // The dialog's object, or null when a dialog of that name is open (data and callback are
    // then dropped). Fails for a name without a template or a template without a KBDialog.
    Platform::GameObject* CreatePopup(DialogName name, const PopupOptions& options = {});
    // Made now, opened by the queue.
    Platform::GameObject* CreateQueuedPopup(DialogName name, DialogDataPtr data = nullptr, DialogCallback onClose = {});

    KBDialog* GetActiveDialog(DialogName name) const;
    int GetActiveDialogCount() const;
    void CloseActiveDialogsByName(DialogName name, bool skipAnim);
    void CloseAllActiveDialogs(bool skipAnim);
    // Records a dialog placed in the scene rather than made here (the loading screen).
    void AddToActiveDialogs(DialogName name, Platform::GameObject* dialog);

    Platform::GameObject* InstantiatePopup(DialogName name);
    void OpenPopup(Platform::GameObject* dialog, bool skipAnim);

    size_t QueuedCount() const { return queuedPopups_.size(); }
    bool IsPlayingQueue() const { return runningPopupDequeue_; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnDialogOpenComplete(const Ostrel::Events::IEvent& event);
    void OnDialogCloseComplete(const Ostrel::Events::IEvent& event);
    void OnPlayQueuedPopups(const Ostrel::Events::IEvent& event);
    void OnStopQueuedPopups(const Ostrel::Events::IEvent& event);
    Platform::Routine PlayQueue(float delay);
    bool NoneOpen() const;
    bool IsOpen(DialogName name) const;
    bool NameIsOpen(const Platform::GameObject* dialog) const;
    void ForgetGone() const;
    void AddListeners(bool add);

    static inline Platform::Weak<PopupManager> instance_;

    std::map<DialogName, std::string> templates_;
    std::map<DialogName, DialogPlacementLayer> layers_;
    std::map<DialogName, Platform::Weak<Platform::GameObject>> parents_;
    std::map<DialogPlacementLayer, Platform::Weak<Platform::GameObject>> layerContainers_;
    mutable std::map<DialogName, Platform::Weak<Platform::GameObject>> activeDialogs_;
    std::deque<Platform::Weak<Platform::GameObject>> queuedPopups_;
    bool runningPopupDequeue_ = false;
    bool registered_ = false;
    Platform::RoutineHandle playQueue_;
};

} // namespace Morrowgate::KestroCasino
