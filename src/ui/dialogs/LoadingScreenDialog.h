#pragma once
// The lobby's loading screen (NEW_LOADING_SCREEN). Placed in the lobby scene rather than made by
// the popup manager, so it gets no Init, no scrim and no open step: it records itself as open on
// its first frame and closes itself, without animation, when its intro animation completes.
#include "platform/ui/Listeners.h"
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class SkeletonAnimation;
}

class LoadingScreenDialog : public KBDialog {
public:
    Platform::UI::SkeletonAnimation* introAnimation = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::NEW_LOADING_SCREEN;
    }
    void Destroy() override;
    // A hook the intro animation may call.
    void PlayBombSound() {}

protected:
    void OnSceneStart() override;

private:
    void OnIntroComplete();
    Platform::UI::ListenerId introListener_ = 0;
};
