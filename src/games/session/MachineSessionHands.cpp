// The machine session's hands in the running app: the game host, the lobby, dialogs, the
// player's stored values, the live configuration and the analytics facade.
#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/config/CasinoConfig.h"
#include "games/WebviewHelper.h"
#include "games/session/MachineManager.h"
#include "games/session/MachineSessionDriver.h"
#include "lobby/LobbyManager.h"
#include "platform/engine/Engine.h"
#include "server/api/KeyValueStoreAPI.h"
#include "server/api/ThornaxAPI.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/profile/ProfileLinks.h"

namespace {
using namespace Morrowgate::KestroCasino;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;

using Morrowgate::KestroCasino::WebviewHelper;
using Args = MachineManager::Args;

// Looks the page host up anew on every call, so no pointer to a scene object outlives a scene
// change. The result is null before an engine runs or while the scene holds no host, and callers
// must test it.
WebviewHelper* Host() { return Platform::Engine::Current() ? Platform::Engine::Current()->FindFirst<WebviewHelper>() : nullptr; }

// Leading digits are enough for std::stoi, so "12.7" gives 12. Text with no number, such as the
// "-" placeholder of ReportToFacade, and numbers out of int range throw and become 0.
int Int(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

// Follows the same rule as Int: "2.5x" gives 2.5, while "-" or an out-of-range number gives 0.
float Float(const std::string& text) {
    try {
        return std::stof(text);
    } catch (...) {
        return 0;
    }
}

// Picks the facade call by comparing the operation text exactly. An unknown name matches no branch
// and sends nothing, so a new operation needs its own branch here. Without a facade the report is
// dropped.
void ReportToFacade(const std::string& op, const Args& a) {
    auto* f = BrindelAnalyticsManager::Instance();
    if (!f) return;
    // A short argument list is filled up with "-" instead of being read past its end:
    // DispatchSWWErrorEvent with one argument sends that argument and "-".
    auto at = [&](size_t i) { return i < a.size() ? a[i] : std::string("-"); };
    if (op == "DispatchLoadEndEvent") f->DispatchLoadEndEvent(at(0));
    else if (op == "DispatchMachineLoadEvent") f->DispatchMachineLoadEvent(at(0));
    else if (op == "DispatchMachinePlayEvent") f->DispatchMachinePlayEvent(at(0), at(1), at(2), at(3));
    else if (op == "DispatchMachineResultsEvent") f->DispatchMachineResultsEvent(at(0), at(1), at(2), at(3));
    else if (op == "DispatchRoundStartEvent") f->DispatchRoundStartEvent(at(0), at(1), at(2), at(3));
    else if (op == "DispatchRoundEndEvent")
        f->DispatchRoundEndEvent(Int(at(0)), at(1), Float(at(2)), Float(at(3)), at(4), at(5), at(6), at(7), at(8), at(9), at(10));
    else if (op == "DispatchCurrencySpendEvent") f->DispatchCurrencySpendEvent(at(0), at(1), at(2), at(3), at(4), at(5));
    else if (op == "DispatchCurrencyAddEvent") f->DispatchCurrencyAddEvent(at(0), at(1), at(2), at(3), at(4), at(5), at(6));
    else if (op == "DispatchOutOfCoinsEvent") f->DispatchOutOfCoinsEvent(at(0));
    else if (op == "DispatchMarketingTrigger") f->DispatchMarketingTrigger(at(0));
    else if (op == "DispatchSWWErrorEvent") f->DispatchSWWErrorEvent(at(0), at(1));
    else if (op == "DispatchUIActionEvent") f->DispatchUIActionEvent(at(0), at(1), at(2));
}

} // namespace

// Builds the request without sending it or touching the app, so its contents can be checked alone.
Ostrel::GameHub::GameService::ThornaxAPI::SpinRequest MachineManager::SpinReportFor(const std::string& hashExt, int32_t wager) {
    Ostrel::GameHub::GameService::ThornaxAPI::SpinRequest request;
    request.Hash = hashExt;
    request.SpinType = "basic";
    request.Wager = wager;
    // One spin, the first: the hub refuses a spin numbered 0.
    request.SpinNumber = 1;
    request.NumSpins = 1;
    return request;
}

void MachineManager::SendSpinReport(int32_t wager) {
    auto* app = App::Instance();
    auto* service = app ? app->GameService() : nullptr;
    // With no app, service or Thornax API the report is dropped silently, and neither callback
    // runs.
    if (!service || !service->Thornax) return;
    // The callbacks capture no session. They ask for the current one when the answer comes, since
    // the session that sent the report may have been replaced or be gone by then.
    service->Thornax->Spin(
        SpinReportFor(app->AuthHashExt(), wager),
        [](const auto&, const auto&) {
            if (auto* s = Instance()) s->OnSpinRequestSuccess();
        },
        [](const auto&, const std::string&) {
            if (auto* s = Instance()) s->OnSpinRequestFailure();
        });
}

// No lambda here captures anything: each finds its owner at the moment of the call, so the hands
// can be made before those objects exist. A missing owner means no action or a neutral answer (0,
// empty or false). `adverts` stays empty, so callers must test it first, because calling an empty
// std::function throws.
MachineManager::Hands MachineManager::PlatformHands() {
    Hands hands;
    hands.destroyGame = [](bool nav) {
        if (auto* host = Host()) host->DestroyGame(nav);
    };
    hands.loadGame = [](const std::string& name) {
        if (auto* host = Host()) host->LaunchGameFromName(name);
    };
    // The host is only the fallback when no lobby exists. Its own ReturnToLobby takes no argument,
    // so `triggerIAMs` has no effect on that road.
    hands.returnToLobby = [](bool triggerIAMs) {
        if (auto* lobby = LobbyManager::Instance()) lobby->ReturnToLobby(triggerIAMs);
        else if (auto* host = Host()) host->ReturnToLobby();
    };
    hands.activeDialogCount = [] { return PopupManager::Instance() ? PopupManager::Instance()->GetActiveDialogCount() : 0; };
    // An absent key gives nullopt, which stays distinct from a key stored with an empty text.
    hands.getUserData = [](const std::string& key) -> std::optional<std::string> {
        const auto& dict = Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict;
        auto it = dict.find(key);
        return it == dict.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    hands.setUserData = [](const std::string& key, const std::string& value) {
        if (auto* app = App::Instance()) app->SetUserData(key, value, true);
    };
    hands.balanceBlockMachines = []() -> std::vector<std::string> {
        auto* app = App::Instance();
        auto* config = app ? app->CasinoConfig() : nullptr;
        return config && config->machine_config ? config->machine_config->BlockMachines : std::vector<std::string>{};
    };
    // Read from the configuration at each call, so a changed value counts from the next
    // settlement. Any missing link in the chain gives 0, meaning no delay.
    hands.settleBetDelay = []() -> double {
        auto* app = App::Instance();
        auto* config = app ? app->CasinoConfig() : nullptr;
        return config && config->leapConfig ? config->leapConfig->SettleBetDelay : 0.0;
    };
    // Without a popup manager no dialog opens and `onClose` is never called, so callers cannot
    // count on it running.
    hands.openError = [](const std::string& title, const std::string& body, std::function<void()> onClose) {
        auto* popups = PopupManager::Instance();
        if (!popups) return;
        auto data = std::make_shared<ErrorGenericDialogData>(body);
        data->Title = title;
        PopupOptions options;
        options.data = data;
        options.onClose = std::move(onClose);
        options.skipAnim = true;
        popups->CreatePopup(DialogName::ERROR_GENERIC, options);
    };
    hands.spinReport = [](int32_t wager) { SendSpinReport(wager); };
    hands.report = ReportToFacade;
    // An event of another type, or one without a dialog, gives an empty name, which callers must
    // read as no known dialog.
    hands.closedDialog = [](const Ostrel::Events::IEvent& event) -> std::string {
        auto* closed = dynamic_cast<const PopupManager::PopupCloseCompleteEvent*>(&event);
        return closed && closed->dialog ? std::string(ToString(closed->dialog->GetDialogName())) : std::string();
    };
    // Turns the text back into the enum, the reverse of closedDialog. A name that does not parse
    // counts as not open.
    hands.isDialogOpen = [](const std::string& name) {
        auto parsed = DialogNameFromString(name);
        return parsed && PopupManager::Instance() && PopupManager::Instance()->GetActiveDialog(*parsed) != nullptr;
    };
    // Until a store registers its link, the out-of-coins road relaunches without waiting for it.
    hands.storeAvailable = [] { return StoreManagerLink::Current() != nullptr; };
    hands.configLoaded = [] { return App::Instance() && App::Instance()->IsUserDataLoaded(); };
    return hands;
}
