#pragma once
// The abstract base of every dialog: initialisation, opening with a fade-in, closing with a
// fade-out, the three dialog events and the optional close callback. Main thread only; the fades
// are routines resumed by the frame loop.
//
// Open (animated): DIALOG_OPEN, activate, fade 0 to 1, input handlers, DIALOG_OPEN_COMPLETE.
// Close (animated): input handlers off, fade 1 to 0, deactivate, DIALOG_CLOSE_COMPLETE (the popup
// manager destroys and forgets the dialog and posts POPUP_CLOSE_COMPLETE), close callback.
// A dialog closes at most once: a later Close is ignored.
#include <memory>

#include "framework/events/BaseEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/DialogData.h"
#include "ui/dialogs/DialogName.h"

namespace Platform::UI {
class CanvasGroup;
}

class BaseDialog : public Platform::Component {
public:
    class OpenEvent : public Ostrel::Events::BaseEvent {
    public:
        explicit OpenEvent(BaseDialog* dialog)
            : BaseEvent(Morrowgate::KestroCasino::BrindelEventType::DIALOG_OPEN), dialog(dialog) {}
        BaseDialog* dialog;
    };
    class OpenCompleteEvent : public Ostrel::Events::BaseEvent {
    public:
        explicit OpenCompleteEvent(BaseDialog* dialog)
            : BaseEvent(Morrowgate::KestroCasino::BrindelEventType::DIALOG_OPEN_COMPLETE), dialog(dialog) {}
        BaseDialog* dialog;
    };
    class CloseCompleteEvent : public Ostrel::Events::BaseEvent {
    public:
        explicit CloseCompleteEvent(BaseDialog* dialog)
            : BaseEvent(Morrowgate::KestroCasino::BrindelEventType::DIALOG_CLOSE_COMPLETE), dialog(dialog) {}
        BaseDialog* dialog;
    };

    float fadeInOutTime = 0.2f;
    DialogCallback CloseDialogCallback;
    DialogDataPtr dialogData;

    virtual Morrowgate::KestroCasino::DialogName GetDialogName() const = 0;
    // Adds the fade group; fails when the dialog's object already carries one.
    virtual void Init();
    // Runs when the dialog's object is destroyed.
    virtual void Destroy();
    // A missing value is ignored: an earlier one stays.
    virtual void SetDialogData(DialogDataPtr data);
    virtual void SetCallbackData(DialogCallback callback);
    virtual void AddEventListeners() {}
    virtual void RemoveEventListeners() {}
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual void Open(bool skipAnim);
    virtual Platform::Routine AnimateOpen();
    virtual void OnOpenComplete();
    virtual void Close(bool skipAnim);
    virtual Platform::Routine AnimateClose();
    virtual void OnCloseComplete();

    Platform::Routine Fade(float start, float end);

    Platform::UI::CanvasGroup* FadeGroup() const { return fadeGroup_.Get(); }
    bool IsClosing() const { return closeStarted_; }
    // True once the opening has completed (input handlers registered).
    bool IsOpenComplete() const { return openCompleted_; }

protected:
    // The data as the dialog's own class, or null when absent or of another class.
    template <class T>
    T* GetDialogData() const {
        return dynamic_cast<T*>(dialogData.get());
    }

    void OnDestroyed() override { Destroy(); }

private:
    Platform::Weak<Platform::UI::CanvasGroup> fadeGroup_;
    Platform::RoutineHandle transition_;
    bool closeStarted_ = false;
    bool openCompleted_ = false;
};
