// What one payload does, in the fixed order of its action words.
#include <exception>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "events/app/PopKnownValueHiddenDisplayBank.h"
#include "events/lobby/NavigationHomeEvent.h"
#include "events/lobby/OpenFavoritesEvent.h"
#include "events/lobby/OpenGameListEvent.h"
#include "events/lobby/ResetNavButtonWidgetStack.h"
#include "events/rewards/VIPDeeplink.h"
#include "events/rewards/VaultDeeplink.h"
#include "framework/events/EventDispatcher.h"
#include "framework/json/JsonText.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/CaseInsensitive.h"
#include "lobby/LobbyManager.h"
#include "lobby/catalogue/GameDataManager.h"
#include "lobby/navigator/LobbyNavigator.h"
#include "lobby/navigator/SpotlightLink.h"
#include "lobby/router/RouterLinks.h"
#include "lobby/router/URLHandler.h"
#include "platform/engine/GameObject.h"
#include "store/PackageIndex.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/StoreDialogData.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/dialogs/WebGameHost.h"
#include "ui/profile/ProfileLinks.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
namespace Kc = Morrowgate::KestroCasino;

namespace {

// The payload as the action's record; nothing (logged, without the text) when it is not one.
template <class Record>
std::optional<Record> ReadPayload(const std::string& payload, const char* action) {
    // A throw from the reader becomes an empty result, so a payload that cannot be read as one
    // action's record ends that action alone; the caller's later words still get their turn.
    try {
        return Ostrel::Json::Read<Record>(payload);
    } catch (const std::exception&) {
        OstrelLogger::Warning("URLHandler - the {0} payload is not readable; its action ends", std::string(action));
        return std::nullopt;
    }
}

// Searches the whole text, member names and values alike, and minds letter case. A popup titled
// "OpenStore" therefore does not match "store".
bool Has(const std::string& payload, const char* word) { return payload.find(word) != std::string::npos; }

PopupManager* Popups() { return PopupManager::Instance(); }

} // namespace

// Runs every action whose word occurs in the payload, in the order of the tests below, except
// where a branch returns. Each awaited action ends before the next starts, so a popup in a
// campaign payload appears after the claim's dialog has closed or its wait was given up.
Platform::Routine URLHandler::HandlePayloadsWithMultipleActions(std::string payload, double waitDuration) {
    co_await Platform::Wait::Until([this] { return MayProcessLinks(); });
    // The delay starts only after the gate has opened, so a payload that waited long for sign-in
    // still gets its full pause. Without a delay one frame passes.
    if (waitDuration > 0)
        co_await Platform::Wait::Seconds(waitDuration);
    else
        co_await Platform::Wait::NextFrame();

    // A purchase is exclusive: once either word matches, no other action of the payload runs, even
    // when the purchase is refused.
    if (Has(payload, STORE_ACTION) || Has(payload, PURCHASE_SKU_ACTION)) {
        PurchaseFromMarketingLink(payload);
        co_return;
    }
    if (Has(payload, CAMPAIGN_ACTION)) co_await LaunchCampaign(payload);
    if (Has(payload, POPUP_ACTION)) co_await DisplayPopup(payload);
    if (Has(payload, LAUNCH_ACTION)) co_await LaunchGame(payload);
    if (Has(payload, PUSH_ACTION))
        if (auto* analytics = Kc::Analytics::BrindelAnalyticsManager::Instance())
            analytics->DispatchMarketingTrigger("pn_iam_pressed");
    // The vault ends the payload even when an active web view keeps its event from being sent.
    if (Has(payload, VAULT_ACTION)) {
        if (!IsWebviewActive()) EventDispatcher::TriggerEvent(Kc::VaultDeeplink());
        co_return;
    }
    // Does not end the payload: with {"action":"openlobby","name":"favorites"} the list lookup
    // runs first, then the favourites test below matches the name.
    if (Has(payload, OPEN_LOBBY_ACTION)) {
        CheckIfLobbyHomeEventNeeded();
        co_await OpenLobby(payload);
    }
    // At most one of these three runs, favourites before spotlight before loyalty rewards.
    if (Has(payload, FAVORITES)) {
        CheckIfLobbyHomeEventNeeded();
        EventDispatcher::TriggerEvent(Kc::OpenFavoritesEvent());
    } else if (Has(payload, SPOTLIGHT)) {
        OpenSpotlight();
    } else if (Has(payload, LOYALTY_REWARDS_ACTION)) {
        if (!IsWebviewActive()) EventDispatcher::TriggerEvent(Kc::VIPDeeplink());
    }
}

// Hands a package to the purchase flow by its SKU. A missing SKU reads as empty text and is
// refused together with unknown ones; without a registered flow the request is only logged.
void URLHandler::PurchaseFromMarketingLink(const std::string& payload) {
    auto record = ReadPayload<PurchaseJSON>(payload, STORE_ACTION);
    if (!record) return;
    const std::string sku = record->sku.value_or("");
    // Only a package the store itself offers may be bought from a link.
    if (sku.empty() || !Kc::PackageIndex::GetPackageFromSKU(sku)) {
        OstrelLogger::Warning("URLHandler - a purchase link names no package of the store; nothing is bought");
        return;
    }
    if (auto* purchases = Kc::PurchaseFlowLink::Current()) {
        purchases->PurchaseItemById(sku, "-");
        return;
    }
    OstrelLogger::Info("URLHandler - no purchase flow; the store would offer package {0}", sku);
}

// Claims the campaign on the server and keeps the queue waiting until the resulting dialog closes.
// Both answers end in HoldOn, which ties the hold to the dialog they show.
Platform::Routine URLHandler::LaunchCampaign(std::string payload) {
    // Stored before the payload is read, so it also keeps the text of a campaign that is then
    // refused.
    currentCampaignPayload = payload;
    auto record = ReadPayload<CampaignJSON>(payload, CAMPAIGN_ACTION);
    if (!record) co_return;
    const std::string id = record->id.value_or("");
    auto* app = App::Instance();
    auto* service = app ? app->GameService() : nullptr;
    if (id.empty() || !service || !service->Campaign) {
        OstrelLogger::Warning("URLHandler - a campaign link without a campaign, or no game hub; nothing is claimed");
        co_return;
    }
    // The hold exists before the request goes out, so an answer that arrives during the call
    // itself already finds it.
    auto hold = NewHold();
    // The answer may come after the router is gone. The callbacks then find no router and just
    // release the hold, which they keep alive themselves.
    Platform::Weak<URLHandler> self(this);
    service->Campaign->ClaimCampaign(
        {id, app->AuthHash(), "mobile"},
        [self, hold, payload](const auto&, const std::optional<ClaimCampaignResponse>& response) {
            if (auto* router = self.Get())
                router->OnClaimCampaignSuccess(hold, payload, response);
            else
                hold->Release();
        },
        [self, hold](const auto&, const std::string& message) {
            if (auto* router = self.Get())
                router->OnClaimCampaignFailure(hold, message);
            else
                hold->Release();
        });
    co_await WaitForHold(hold, CLAIM_ANSWER_LIMIT_SECONDS);
}

// Shows the server's answer to a claim. The message alone decides: "ok" in any letter case means
// the reward is shown, anything else, a missing message included, leads to the apology with the
// server's text.
void URLHandler::OnClaimCampaignSuccess(const HoldPtr& hold, const std::string& payload,
                                        const std::optional<ClaimCampaignResponse>& response) {
    // GetDialogBody appends to this list, so it has to be emptied before that call and copied into
    // the dialog's data after it. Otherwise boosters of an earlier campaign would show up again.
    campaignBoosterList.clear();
    auto data = std::make_shared<SwrveGenericDialogData>();
    // A missing campaign becomes an empty record, so the fields below can be read without further
    // tests.
    const auto campaign = response && response->campaign ? *response->campaign : ClaimCampaignResponse::Campaign{};
    const std::string message = response && response->message ? *response->message : "";
    if (Ostrel::Text::CaseInsensitive::ToLower(message) == VALID_CAMPAIGN_RESPONSE) {
        data->Title = campaign.description.value_or("");
        data->Body = GetDialogBody(campaign) + campaign.userMessage.value_or("");
        data->ButtonAction = SwrveGenericDialogData::ButtonActions::CollectCampaign;
        data->Coins = campaign.numCoins;
        data->CampaignPayload = payload;
        data->Boosters = campaignBoosterList;
        campaignCoins = campaign.numCoins;
        // These chips were credited with the reason "campaign" and held back by the display;
        // this campaign's dialog shows them, once, whichever way its hold ends.
        const int64_t coins = campaign.numCoins;
        // Set before HoldOn, which releases at once when no dialog could be made; the chips are
        // then still shown. The amount is captured by value because campaignCoins changes with the
        // next claim.
        hold->onRelease = [coins] {
            EventDispatcher::TriggerEvent(Kc::PopKnownValueHiddenDisplayBank(coins));
            if (auto* app = App::Instance()) app->FetchMe({}, {});
        };
    } else {
        data->Title = "SORRY!";
        data->Body = message;
    }
    auto* popups = Popups();
    HoldOn(hold, popups ? popups->CreatePopup(DialogName::MARKETING_GENERIC, {.data = data}) : nullptr);
}

// Sets no release action, since a failed claim has no chips to show; closing the error dialog just
// lets the queue go on.
void URLHandler::OnClaimCampaignFailure(const HoldPtr& hold, const std::string& errorMessage) {
    auto data = std::make_shared<SwrveGenericDialogData>("Error", errorMessage,
                                                         SwrveGenericDialogData::ButtonActions::Close, 0, "");
    auto* popups = Popups();
    HoldOn(hold, popups ? popups->CreatePopup(DialogName::MARKETING_GENERIC, {.data = data}) : nullptr);
}

// The title chooses between the store and a plain message dialog. In both cases the routine lasts
// until that dialog closes, so the next action does not open on top of it.
Platform::Routine URLHandler::DisplayPopup(std::string payload) {
    auto record = ReadPayload<PopupJSON>(payload, POPUP_ACTION);
    if (!record) co_return;
    const std::string title = record->title.value_or("");
    // Returns before a hold is made: this title shows nothing and delays nothing.
    if (title == "AppleAttRequest") co_return;
    auto hold = NewHold();
    auto* popups = Popups();
    // "OpenStore" keeps the default tab; the other two titles choose their own.
    if (title == "OpenStore" || title == "VipStore" || title == "BoosterStore") {
        auto data = std::make_shared<StoreDialogData>();
        if (title == "VipStore") data->openTab = StoreDialogData::VIP_TAB;
        if (title == "BoosterStore") data->openTab = StoreDialogData::BOOSTER_TAB;
        if (auto* store = Kc::StoreManagerLink::Current())
            store->OpenStore(data);
        else
            OstrelLogger::Info("URLHandler - no store; a link would open it on tab {0}", data->openTab);
        // The store may show its sign-in error instead of itself: then nothing is held.
        auto* dialog = popups ? popups->GetActiveDialog(DialogName::STORE) : nullptr;
        // The store must be an active dialog by the time OpenStore returns. If it is not, the hold
        // gets null and ends immediately.
        HoldOn(hold, dialog ? &dialog->Object() : nullptr);
    } else {
        // The link's own words, shown as they stand: no formatting tags.
        auto data = std::make_shared<SwrveGenericDialogData>(title, record->body.value_or(""),
                                                             SwrveGenericDialogData::ButtonActions::Close, 0, "");
        data->PlainText = true;
        HoldOn(hold, popups ? popups->CreatePopup(DialogName::MARKETING_GENERIC, {.data = data}) : nullptr);
    }
    // The default limit of 0 is never applied here: HoldOn has run on both paths, so the hold is
    // either released or already has its dialog.
    co_await WaitForHold(hold);
}

Platform::Routine URLHandler::LaunchGame(std::string payload) {
    auto* popups = Popups();
    // Tested before anything is closed, because CloseAllActiveDialogs below would otherwise be
    // called with the forced update on screen.
    if (popups && popups->GetActiveDialog(DialogName::FORCED_UPDATE)) co_return;
    auto record = ReadPayload<LaunchGameJSON>(payload, LAUNCH_ACTION);
    if (!record) co_return;
    const std::string name = record->name.value_or("");
    auto* catalogue = GameDataManager::Instance();
    // The name is checked before the dialogs are closed, so a link to an unknown game leaves the
    // screen as it was.
    if (name.empty() || !catalogue || !catalogue->GetGameInfoByName(name)) {
        OstrelLogger::Warning("URLHandler - a launch link names no game of the catalogue; nothing is launched");
        co_return;
    }
    if (popups) popups->CloseAllActiveDialogs(true);
    // A registered link takes the launch alone; the controller is asked only when there is none,
    // and a launch that returns false is not tried again.
    if (auto* lobby = Kc::RouterLobbyLink::Current())
        lobby->LoadGame(name);
    else if (auto* controller = LobbyManager::Instance())
        controller->LoadGame(name);
    // Keeps the following action or payload back for a second after the launch call.
    co_await Platform::Wait::Seconds(1);
}

Platform::Routine URLHandler::OpenLobby(std::string payload) {
    auto record = ReadPayload<OpenLobbyJson>(payload, OPEN_LOBBY_ACTION);
    if (!record) co_return;
    // A missing or unknown name becomes notapplicable and is looked up like any other kind; when
    // no list is found, only a log line results.
    const auto type = CommonValues::ParseLobbyType(record->name.value_or("")).value_or(CommonValues::LobbyType::notapplicable);
    auto* catalogue = GameDataManager::Instance();
    const auto listId = catalogue ? catalogue->GetGameListIDByType(type) : std::nullopt;
    if (listId)
        EventDispatcher::TriggerEvent(Kc::OpenGameListEvent(*listId));
    else
        OstrelLogger::Info("URLHandler - no game list of the linked kind; no sub-lobby opens");
    co_await Platform::Wait::NextFrame();
}

void URLHandler::OpenSpotlight() {
    auto* app = App::Instance();
    // Without a profile there is no level to unlock the spotlight.
    if (!app || !app->UserInfo() || app->UserInfo()->XpLevel <= 1) return;
    auto data = std::make_shared<Kc::SpotlightDialogData>();
    // Without a catalogue the list stays empty and the spotlight is still asked to open.
    if (auto* catalogue = GameDataManager::Instance()) data->Machines = catalogue->GetSpotlightMachines();
    if (auto* spotlight = Kc::SpotlightLink::Current()) {
        spotlight->OpenSpotlight(data);
        return;
    }
    OstrelLogger::Info("URLHandler - no spotlight; a link would open it with {0} games",
                       static_cast<int64_t>(data->Machines.size()));
}

// Brings the player back to the main lobby row before a sub-lobby or the favourites open. The two
// home tests are independent, so the event may go out twice; the reset of the button stack is sent
// in every case.
void URLHandler::CheckIfLobbyHomeEventNeeded() {
    if (IsWebviewActive()) EventDispatcher::TriggerEvent(Kc::NavigationHomeEvent());
    Platform::GameObject* view = viewport;
    if (!view)
        if (auto* navigator = LobbyNavigator::Instance()) view = navigator->viewport;
    // Read after the first home event, so a viewport that its listeners have already shown again
    // causes no second one.
    if (view && !view->ActiveSelf()) EventDispatcher::TriggerEvent(Kc::NavigationHomeEvent());
    EventDispatcher::TriggerEvent(Kc::ResetNavButtonWidgetStack());
}

// The scene's own host is preferred over the registered one. Having a host is not enough: it
// counts as active only while it reports that a return to the lobby is possible.
bool URLHandler::IsWebviewActive() const {
    auto* host = webviewHelper ? webviewHelper : Kc::WebGameHost::Instance();
    return host && host->IsReturnToLobbyPossible();
}
