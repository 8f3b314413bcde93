/*
 * Puts the URLHandler into a small scene and records what it does to its surroundings. A test
 * hands it a link or payload, runs frames, often through Drained, and then reads the recorders'
 * vectors, the events list and the requests of the HTTP client. SetUp ends by allowing marketing
 * processing and emptying events, so the list starts with the test's own actions. TearDown
 * destroys the router, catalogue and application before it puts back the static values and
 * settings they share with other tests.
 */
#pragma once
// The link router in a lobby scene on the manual clock: the application object with a signed-in
// player, the popup part with the real marketing dialog and a probe store dialog, a catalogue of
// two games in two lists, a scripted HTTP client that answers when told, and recording stand-ins
// for the lobby controller, the purchase flow, the store and the spotlight. Marketing processing
// starts allowed; tests that gate it post their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "events/app/AllowMarketingEventProcessing.h"
#include "events/app/PopKnownValueHiddenDisplayBank.h"
#include "events/lobby/OpenGameListEvent.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/catalogue/GameDataManager.h"
#include "lobby/navigator/SpotlightLink.h"
#include "lobby/router/RouterLinks.h"
#include "lobby/router/URLHandler.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "platform/ui/Button.h"
#include "server/core/GameServiceFixture.h"
#include "store/PackageIndex.h"
#include "support/AppSettingsEnv.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/StoreDialogData.h"
#include "ui/dialogs/SwrveGenericDialog.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/dialogs/WebGameHost.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/SystemDialogTemplates.h"
#include "ui/profile/ProfileLinks.h"

namespace RouterTests {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Platform::GameObject;

// The least a dialog needs to stand in for the store: it answers to the STORE name, and the
// template in SetUp gives it a close button.
class StoreProbe : public KBDialog {
public:
    DialogName GetDialogName() const override { return DialogName::STORE; }
};

// A test sets loaded to false to act as a lobby that is not there yet. LoadGame notes each name it
// is given and reports success, so the router's own refusals show as names absent from launched.
class RecordingLobby : public Morrowgate::KestroCasino::RouterLobbyLink {
public:
    bool loaded = true;
    std::vector<std::string> launched;
    bool IsLobbyLoaded() const override { return loaded; }
    bool LoadGame(const std::string& name) override {
        launched.push_back(name);
        return true;
    }
};

class RecordingPurchases : public Morrowgate::KestroCasino::PurchaseFlowLink {
public:
    std::vector<std::string> bought;
    // Unset until a test fills it, and returned for the regular store only; a question about the
    // loyalty store gets nullopt either way.
    std::optional<StoreInfo> regular;
    // Sku and sale are joined with a blank, so "coins_499 -" stands for the sku coins_499 with the
    // sale "-".
    void PurchaseItemById(const std::string& sku, const std::string& sale) override { bought.push_back(sku + " " + sale); }
    std::optional<StoreInfo> GetStoreInfo(bool isLoyalty) const override { return isLoyalty ? std::nullopt : regular; }
};

// Opens the probe store dialog, or (opens = false) shows nothing, as a store whose sign-in failed.
class RecordingStore : public Morrowgate::KestroCasino::StoreManagerLink {
public:
    bool opens = true;
    std::vector<int> tabs;
    void OpenStore(std::shared_ptr<StoreDialogData> data) override {
        // Noted before the check of opens, so a request for the store counts even when no dialog
        // follows. The data is read without a null check and must be present.
        tabs.push_back(data->openTab);
        if (opens) PopupManager::Instance()->CreatePopup(DialogName::STORE, {.data = data, .skipAnim = true});
    }
};

// Keeps only the number of machines of each request; the size of opened tells how often the
// spotlight was asked for.
class RecordingSpotlight : public Morrowgate::KestroCasino::SpotlightLink {
public:
    std::vector<size_t> opened;
    void OpenSpotlight(std::shared_ptr<Morrowgate::KestroCasino::SpotlightDialogData> data) override {
        opened.push_back(data->Machines.size());
    }
};

class RouterFixture : public TestSupport::GameServiceFixture {
protected:
    static constexpr const char* kServer = "https://hub.test";

    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        // The earlier settings are held for TearDown while the test works on an empty in-memory
        // store.
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        // The fake client is in place before OstrelManager is initialised with a server address.
        UseHttpClient(http);
        Ostrel::Core::Config config;
        config.GameHubServer = kServer;
        config.FacebookAppID = "prod-app-id";
        root = GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>();
        root->Initialize(config);
        SystemDialogTemplates::Register(engine);
        // Without a prefab the parts are put together by hand, including the closeButton member.
        // The template name must match the one in the STORE entry below.
        engine.RegisterTemplate("RouterStoreProbe", [](GameObject* parent) {
            GameObject* object = GameObject::Create("StoreProbe", parent);
            auto* dialog = object->AddComponent<StoreProbe>();
            dialog->closeButton = GameObject::Create("CloseButton", object)->AddComponent<Platform::UI::Button>();
            return object;
        });
        popups = PopupSceneSetup::Build(
            {.extraEntries = {{DialogName::STORE, "RouterStoreProbe", Morrowgate::KestroCasino::DialogPlacementLayer::MIDDLE, {}}},
             .withLoadingScreen = false});
        App::Initialize();
        app = App::Instance();
        ASSERT_NE(app, nullptr);
        // Level 5 lies above the first level, where the spotlight stays closed, so tests start
        // with a player for whom it opens.
        SignIn(5);
        catalogue = GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        FillCatalogue();
        // The store holds this one package: links with coins_499 buy, and links with any other sku
        // are refused.
        Morrowgate::KestroCasino::PackageIndex::SetPackages({Package("coins_499")});
        router = URLHandler::Instance();
        for (const char* key : kRecorded) Ostrel::Events::EventDispatcher::AddListener(key, recorder_);
        Frames(1);
        Allow(true);
        // Drops what the first frame and Allow posted, so tests can compare the whole list with
        // what their link should post.
        events.clear();
    }

    // The null checks cover a SetUp that stopped at its assertion.
    void TearDown() override {
        for (const char* key : kRecorded) Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
        if (router) router->Object().Destroy();
        if (catalogue) catalogue->Object().Destroy();
        if (app) app->Object().Destroy();
        // Destroyed objects get two frames to go before the packages, campaign values and settings
        // are reset under them.
        Frames(2);
        Morrowgate::KestroCasino::PackageIndex::Clear();
        // These are static members of the router and would carry a campaign over into the next
        // test.
        URLHandler::campaignCoins = 0;
        URLHandler::currentCampaignPayload.clear();
        Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        GameServiceFixture::TearDown();
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    // Can be called again during a test to change the level; the id and the session hash stay the
    // same.
    void SignIn(int level) {
        App::UserInfoRecord user;
        user.ID = "player-1";
        user.XpLevel = level;
        app->SetUserInfo(user);
        app->SetAuthHash("session-hash");
    }

    static Ostrel::GameHub::GameService::StoreAPI::StoreInfo::StorePackages Package(const std::string& sku) {
        Ostrel::GameHub::GameService::StoreAPI::StoreInfo::StorePackages package;
        package.PackageId = sku + "-id";
        package.SKU = sku;
        return package;
    }

    // Kinds resolve to these lists: slots gives list-slots and table gives list-table. Names such
    // as Emerald, or the kind sports, are absent, and the refusal tests depend on that.
    void FillCatalogue() {
        using CoreGameInfo = Ostrel::GameHub::CoreGameInfo;
        std::vector<CoreGameInfo::Games> games(2);
        games[0].Name = "Gold";
        games[0].Id = "g1";
        games[1].Name = "Ruby";
        games[1].Id = "g2";
        std::vector<CoreGameInfo::GamesLists> lists(2);
        lists[0].Id = "list-slots";
        lists[0].Type = "slots";
        lists[1].Id = "list-table";
        lists[1].Type = "table";
        catalogue->SetGameLists(std::move(lists));
        catalogue->SetGames(std::move(games));
    }

    void Allow(bool allowed) {
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AllowMarketingEventProcessing(allowed));
    }

    // Runs frames until the queue is empty and its runner has ended.
    bool Drained(int limit = 600) {
        // Both conditions are needed: the payload being run has already left the queue, so an
        // empty queue alone does not mean the work is over. False means the frame limit was
        // reached first, as with an action held by an open dialog or an unanswered claim.
        return FramesUntil([&] { return router->QueuedCount() == 0 && !router->IsRunning(); }, limit);
    }

    // Null when no marketing dialog is active, so it serves both as a check and as access to the
    // dialog.
    SwrveGenericDialog* Marketing() const {
        return dynamic_cast<SwrveGenericDialog*>(popups->GetActiveDialog(DialogName::MARKETING_GENERIC));
    }
    void Close(DialogName name) {
        popups->CloseActiveDialogsByName(name, true);
        Frames(2);
    }
    // Compares the whole recorded line: an opened list is found as "OPEN_GAME_LIST list-slots",
    // not by its key alone.
    int Posted(const std::string& entry) const { return static_cast<int>(std::count(events.begin(), events.end(), entry)); }
    // The server part is cut off before comparing, so tests name just the path.
    int RequestsTo(const std::string& path) const {
        int count = 0;
        for (const auto& request : http->Requests())
            if (Platform::Net::FakeHttpClient::PathOf(request.url) == path) ++count;
        return count;
    }
    // Answers the waiting claim with this body and runs until its dialog shows.
    void AnswerClaim(int status, const std::string& body) {
        // The claim must already be waiting. Its answer is queued first, then CompleteAll releases
        // the requests held so far. A failed wait below returns from this helper only, and the
        // calling test carries on.
        http->QueueAnswer(Platform::Net::HttpVerb::Post, "/claimCampaign", status, body);
        http->CompleteAll();
        ASSERT_TRUE(RunUntil([&] { return Marketing() != nullptr; }));
    }

    TestSupport::AppSettingsEnv appSettings;
    // In OnDemand mode requests stay open until the test completes them, which lets a test look at
    // the state between question and answer.
    std::shared_ptr<Platform::Net::FakeHttpClient> http =
        std::make_shared<Platform::Net::FakeHttpClient>(Platform::Net::FakeHttpClient::Mode::OnDemand);
    Platform::Log::Capture log;
    RecordingLobby lobby;
    RecordingPurchases purchases;
    RecordingStore store;
    RecordingSpotlight spotlight;
    PopupManager* popups = nullptr;
    App* app = nullptr;
    GameDataManager* catalogue = nullptr;
    URLHandler* router = nullptr;
    // The keys below as posted; OPEN_GAME_LIST with its list id, POP_DISPLAY_BANK_KNOWN_VALUE
    // with its chips.
    std::vector<std::string> events;

private:
    static constexpr const char* kRecorded[] = {
        "DEEPLINKS_COMPLETE", "OPEN_GAME_LIST", "OPEN_FAVORITES", "VAULT_DEEPLINK", "VIP_DEEPLINK",
        "NAVIGATION_HOME", "RESET_NAV_HOME_BUTTON_STACK", "POP_DISPLAY_BANK_KNOWN_VALUE"};

    // Two event types get a value after the key: a list event with item list-slots becomes
    // "OPEN_GAME_LIST list-slots". The other keys are stored bare.
    void Record(const Ostrel::Events::IEvent& event) {
        std::string line = event.GetEventType();
        if (auto* open = dynamic_cast<const Morrowgate::KestroCasino::OpenGameListEvent*>(&event)) line += " " + open->item;
        if (auto* pop = dynamic_cast<const Morrowgate::KestroCasino::PopKnownValueHiddenDisplayBank*>(&event))
            line += " " + std::to_string(pop->releasedCoins);
        events.push_back(line);
    }
    Ostrel::Events::Callback recorder_{this, &RouterFixture::Record};
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

} // namespace RouterTests
