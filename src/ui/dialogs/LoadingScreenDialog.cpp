/*
 * Records itself with the popup manager at scene start and closes when the intro animation
 * completes. The listener is removed at the first completion or on Destroy, whichever comes first,
 * and a zero id marks it as gone.
 */
#include "ui/dialogs/LoadingScreenDialog.h"

#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/PopupManager.h"

using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;

void LoadingScreenDialog::OnSceneStart() {
    // While it is recorded as active, the popup queue opens nothing.
    if (auto* popups = PopupManager::Instance())
        popups->AddToActiveDialogs(DialogName::NEW_LOADING_SCREEN, &Object());
    else
        Ostrel::Logging::OstrelLogger::Warning("LoadingScreenDialog - no popup manager to record the loading screen");
    if (introAnimation)
        introListener_ = introAnimation->State().Complete.Add([this](Platform::UI::TrackEntry&) { OnIntroComplete(); });
}

void LoadingScreenDialog::OnIntroComplete() {
    // Removed before closing, so a repeated completion cannot close the dialog twice.
    if (introAnimation && introListener_) introAnimation->State().Complete.Remove(introListener_);
    introListener_ = 0;
    Close(true);
}

void LoadingScreenDialog::Destroy() {
    KBDialog::Destroy();
    if (introAnimation && introListener_) introAnimation->State().Complete.Remove(introListener_);
    introListener_ = 0;
}
