/*
 * Shows the terms text, opens the two linked pages and stores the accepted version. The accept
 * button and the close button both go through OnCloseButtonClicked, so acceptance is recorded in
 * one place. The terms group is looked up in the casino configuration at each use, and a missing
 * app, configuration or group is treated as having no version and no addresses. The dialog's own
 * data supplies only the message and the choice of title.
 */
#include "ui/dialogs/TosPpDialogController.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/config/CasinoConfig.h"
#include "app/UserDataKeys.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/InvariantFormat.h"
#include "framework/web/PageAddress.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/SystemBrowser.h"
#include "platform/storage/LocalSettings.h"
#include "platform/ui/Text.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::UserDataKeys;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;

namespace {

// The result points into the configuration the app holds, so use it at once and do not keep it.
const ConfigGroupTosPp* TermsGroup() {
    auto* app = App::Instance();
    const auto* config = app ? app->CasinoConfig() : nullptr;
    return config && config->tosPp ? &*config->tosPp : nullptr;
}

// Empty when either the group or its version is unknown. Callers must handle that case instead of
// taking it for version 0.
std::optional<int32_t> CurrentVersion() {
    const auto* group = TermsGroup();
    return group ? group->KnownVersion() : std::nullopt;
}

void ReportAction(const std::string& name, const std::string& action) {
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchUIActionEvent(name, action, "-");
}

} // namespace

void TosPpDialogController::Init() {
    KBDialog::Init();
    auto* data = GetDialogData<TosPPDialogData>();
    if (!data) {
        // Missing data is not fatal: the texts stay as the template made them, and the dialog can
        // still be accepted and is still reported.
        Ostrel::Logging::OstrelLogger::Error("TosPpDialogController.Init() - opened without its data");
    } else {
        if (mainMessage) mainMessage->SetText(data->MainMessage);
        // Only an update swaps the titles. Otherwise both keep the state the template gave them.
        if (data->IsUpdate) {
            if (regularTitle) regularTitle->SetActive(false);
            if (updateTitle) updateTitle->SetActive(true);
        }
    }
    if (auto* analytics = BrindelAnalyticsManager::Instance())
        analytics->DispatchTOSEvent("tos", std::to_string(CurrentVersion().value_or(0)));
}

// The index is cast to the enum unchecked. One that matches no case, such as 7, leaves the switch
// and is logged as unhandled.
void TosPpDialogController::OnActionButtonClicked(int buttonIndex) {
    const auto* group = TermsGroup();
    switch (static_cast<ActionButtons>(buttonIndex)) {
    case ActionButtons::Accept:
        ReportAction("tos", "accepted");
        OnCloseButtonClicked();
        return;
    case ActionButtons::TOS:
        ReportAction("tos_dialog_tos_link", "click");
        // The click is reported before the address is examined, so it counts even if no page
        // opens. Without a terms group the address is "", which OpenUrlInTab logs and ignores. The
        // dialog stays open for both links.
        OpenUrlInTab(group ? group->TosUrl : "");
        return;
    case ActionButtons::PP:
        ReportAction("tos_dialog_pp_link", "click");
        OpenUrlInTab(group ? group->PpUrl : "");
        return;
    }
    LogUnhandledButton(buttonIndex);
}

void TosPpDialogController::OnCloseButtonClicked() {
    // Without a current version there is nothing to accept: the terms are asked again next time.
    if (const auto version = CurrentVersion()) {
        // The version is kept twice: on the device as a number and in the user data as text, so
        // version 3 becomes 3 and "3". Each is skipped on its own if its store is absent.
        if (auto* settings = Platform::LocalSettings::Current()) settings->SetInt(App::PRIVACY_VERSION_INT, *version);
        if (auto* app = App::Instance()) {
            app->SetUserData(UserDataKeys::PRIVACY_VERSION, std::to_string(*version), false);
            // The time of acceptance is taken in UTC, so it does not depend on the device's time
            // zone.
            app->SetUserData(UserDataKeys::PRIVACY_DATE, Ostrel::Text::InvariantFormat::RoundTrip(Owner().UtcNow()),
                             false);
        }
    } else {
        Ostrel::Logging::OstrelLogger::Warning("TosPpDialogController - no current terms version; no acceptance is stored");
    }
    // Runs in both cases, so the dialog still closes when no version could be stored.
    KBDialog::OnCloseButtonClicked();
}

void TosPpDialogController::OpenUrlInTab(const std::string& url) {
    if (url.empty()) {
        Ostrel::Logging::OstrelLogger::Warning("TosPpDialogController - no address to open");
        return;
    }
    // The address comes from the server: only an https page goes to the browser.
    if (!Ostrel::Web::PageAddress::IsOpenable(url)) {
        Ostrel::Logging::OstrelLogger::Warning("TosPpDialogController - refused to open a page that is not an https address: \"" +
                                               Ostrel::Web::PageAddress::ForLog(url) + "\"");
        return;
    }
    // Reached only by an address that is neither empty nor refused by IsOpenable.
    Platform::Sdk::SystemBrowser::OpenURL(url);
}
