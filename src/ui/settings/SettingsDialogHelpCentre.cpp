// The settings dialog's way to the customer-support service's help centre: its start from the
// template, the check of its initialisation, and the support call that opens its view.
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/HelpCentre.h"
#include "ui/settings/SettingsDialog.h"

using Ostrel::Logging::OstrelLogger;
using Platform::Sdk::HelpCentre;
using Platform::Sdk::HelpCentreStatus;

// The old watch is stopped before its help centre is destroyed; otherwise it could wake to an
// empty pointer and log that the help centre went away. The pointer is also cleared before the new
// routine starts, so until WatchHelpCentre stores a new one, OpenSupport treats the help centre as
// not started.
Platform::RoutineHandle SettingsDialog::StartHelpCentre() {
    helpCentreStart_.Stop();
    if (auto* previous = helpCentre.Get()) previous->Object().Destroy();
    helpCentre.Reset();
    helpCentreStart_ = StartRoutine(WatchHelpCentre());
    return helpCentreStart_;
}

Platform::Routine SettingsDialog::WatchHelpCentre() {
    HelpCentre* made = nullptr;
    if (!helpCentreTemplate.empty() && Owner().HasTemplate(helpCentreTemplate)) {
        Platform::GameObject* object = Owner().Instantiate(helpCentreTemplate, &Object());
        made = object->GetComponent<HelpCentre>();
        // An instance without the component is destroyed here, or it would stay behind as a child
        // of the dialog. With made still null, the code below falls back to the support page.
        if (!made) object->Destroy();
    }
    if (!made) {
        OstrelLogger::Warning(Object().Name() + " - no help centre in the template \"" + helpCentreTemplate +
                              "\"; opening the support page");
        MakeSupportRequest(false);
        co_return;
    }
    helpCentre = made;
    while (true) {
        // The pointer is read again each frame because the object can be destroyed during the
        // wait, which would leave made dangling.
        HelpCentre* current = helpCentre.Get();
        if (!current) {
            OstrelLogger::Warning(Object().Name() + " - the help centre went away before it initialised");
            co_return;
        }
        const HelpCentreStatus status = current->InitialisationStatus();
        if (status == HelpCentreStatus::Initialised) {
            OstrelLogger::Info(Object().Name() + " - help centre initialised");
            co_return;
        }
        if (status == HelpCentreStatus::Failed) {
            OstrelLogger::Warning(Object().Name() + " - help centre failed to initialise; opening the support page");
            MakeSupportRequest(false);
            co_return;
        }
        co_await Platform::Wait::NextFrame();
    }
}

void SettingsDialog::OpenSupport(bool useHelpCentre) {
    if (!useHelpCentre) {
        MakeSupportRequest(false);
        return;
    }
    HelpCentre* current = helpCentre.Get();
    // Having an instance is not enough: one that is still starting or has failed also leads to the
    // support page.
    if (current && current->InitialisationStatus() == HelpCentreStatus::Initialised) {
        current->OpenHelpCentre({SupportRequestFields()});
        return;
    }
    // The player asked for support: the page serves until the help centre is ready.
    OstrelLogger::Warning(Object().Name() + " - help centre " +
                          std::string(current ? Platform::Sdk::ToString(current->InitialisationStatus())
                                              : "not started") +
                          "; opening the support page");
    MakeSupportRequest(false);
}

void SettingsDialog::Close(bool skipAnim) {
    // Stopped first, so a watch still waiting cannot open the support page after the player has
    // closed the dialog.
    helpCentreStart_.Stop();
    KBDialog::Close(skipAnim);
}
