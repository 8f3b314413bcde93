/*
 * Builds a lobby row on top of the simulator and supplies the JSON replies that the row is made
 * from. Reply joins a test's buttons with fixed lists and games; Build installs that reply as the
 * navigation answer, fires the asset events and runs until the navigator reports a complete row;
 * Row then turns what is shown into one string to compare. Recorded event keys collect in events
 * in dispatch order. SetUp stops once the custom banners were requested, so a test goes on from
 * there with Build, or with Answer followed by AssetsReady.
 */
#pragma once
// The main row on a lobby scene against the game-hub simulator: an application object with a
// session, the catalogue, the row built from its templates, and navigation answers written as
// small JSON replies. The events of interest are written down in order.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "events/lobby/FTUEAssetsLoadedEvent.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/catalogue/GameDataManager.h"
#include "lobby/navigator/LobbyNavigator.h"
#include "lobby/navigator/LobbyRowTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "server/api/KeyValueStoreAPI.h"
#include "server/api/SimulatorFixture.h"
#include "support/AnalyticsTap.h"
#include "support/AppSettingsEnv.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"

namespace NavigatorTests {

using nlohmann::json;
using Morrowgate::KestroCasino::App;
using TestSupport::SimulatorAnswer;

inline json Button(const std::string& name, const std::string& type, const std::string& size,
                   const std::string& item = "", json extra = json::object()) {
    json b = {{"name", name}, {"item", item}, {"type", type}, {"size", size}, {"comingSoon", false},
              {"customBannerEnabled", false}, {"customBanner", ""}};
    // update works on top-level members only: a key in extra replaces the default of that name and
    // an unknown key is added. Passing {{"comingSoon", true}} flips that flag and leaves the other
    // defaults alone.
    b.update(extra);
    return b;
}

// The descriptor starts out equal to the game id; a test that needs the two to differ passes its
// own descriptor in extra.
inline json Machine(const std::string& gameId, json extra = json::object()) {
    json m = {{"gameId", gameId}, {"descriptor", gameId}};
    m.update(extra);
    return m;
}

// Lists: L-slots [g1, g2], L-hot [g3], L-limited [g4, limited until 2030], L-new [] (empty).
inline json Lists() {
    // json::array is spelled out because nlohmann decides by its own rule whether plain braces
    // mean an object or an array; a list of one machine, or of none, must stay an array.
    return json::array({
        {{"_id", "L-slots"}, {"type", "slots"}, {"machines", json::array({Machine("g1"), Machine("g2")})}},
        {{"_id", "L-hot"}, {"type", "hot"}, {"machines", json::array({Machine("g3")})}},
        {{"_id", "L-limited"},
         {"type", "limitedtime"},
         {"machines", json::array({Machine("g4", {{"limitedTimeGame", true},
                                                  {"limitedTimeGameStart", "2020-01-01T00:00:00Z"},
                                                  {"limitedTimeGameExpiration", "2040-01-01T00:00:00Z"}})})}},
        {{"_id", "L-new"}, {"type", "new"}, {"machines", json::array()}},
    });
}

// The ids g1 to g4 are the ones Lists refers to, so the two must change together.
inline json Games() {
    json games = json::array();
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        // Id, name and title differ on purpose in form: i = 3 gives g3, game3 and Game 3, which
        // lets a test tell which of them was used.
        games.push_back({{"id", "g" + n}, {"name", "game" + n}, {"title", "Game " + n}});
    }
    return games;
}

inline json Reply(json buttons, json rulesExtra = json::object()) {
    json rules = {{"_id", "rules-1"}, {"limitedTime", false}, {"buttons", std::move(buttons)}};
    // rulesExtra reaches the members of navigation only, and a "buttons" member in it would
    // replace the buttons passed first. The lists, games and favourites around it are the same in
    // each reply, with g1 as the one favourite.
    rules.update(rulesExtra);
    return {{"navigation", rules},       {"gameLists", Lists()},       {"games", Games()},
            {"spotlightGames", json::array()}, {"maxSpotlightGames", 6}, {"unlockedGames", json::array()},
            {"favoriteGames", {{"maxFavGames", 24}, {"games", json::array({"g1"})}}}};
}

class NavigatorFixture : public TestSupport::SimulatorFixture {
protected:
    void SetUp() override {
        // Silenced before the base set-up so that its messages are covered too; TearDown switches
        // the sink on again as its last step.
        Platform::Log::SetDefaultSinkEnabled(false);
        SimulatorFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // asked for here before building on a half-made scene.
        if (HasFatalFailure()) return;
        // SetCurrent hands back the settings in use until now, which are kept for TearDown. The
        // swap comes before App::Initialize, so the application starts on an empty in-memory
        // store.
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        // The dictionary is static and outlives a test; it is emptied here and again in TearDown
        // so no test sees the entries of another.
        Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict.clear();
        App::Initialize();
        app = App::Instance();
        ASSERT_NE(app, nullptr);
        app->SetAuthHash(kHash);
        SystemDialogTemplates::Register(engine);
        // The virtual call happens in SetUp and not in a constructor, so the override of a derived
        // fixture is the one that runs.
        popups = PopupSceneSetup::Build({.extraEntries = ExtraPopupEntries(), .withLoadingScreen = false});
        catalogue = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        LobbyRowTemplates::Register(engine);
        navigator = LobbyRowTemplates::BuildRow();
        ASSERT_NE(navigator, nullptr);
        // Listening starts before the first frame, so events posted during start-up are recorded
        // too. The list is not emptied afterwards; a test that counts from zero clears it itself.
        for (auto key : kRecorded) Ostrel::Events::EventDispatcher::AddListener(key, recorder_);
        // Catalogue and navigator start; the catalogue asks for its custom banners first.
        Frames(1);
        ASSERT_TRUE(RunUntil([&] { return Count("/navigation/custombanners") > 0; }));
    }

    // The dialogs of the areas a derived fixture brings.
    virtual std::vector<Morrowgate::KestroCasino::PopupListEditor> ExtraPopupEntries() const { return {}; }

    // Runs even when SetUp stopped early. The listeners go first, because recorder_ points at this
    // fixture and must not be called once it is gone.
    void TearDown() override {
        for (auto key : kRecorded) Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
        Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict.clear();
        // Null when SetUp returned before the swap; the settings in use are then left as they are.
        if (previousSettings_) Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        SimulatorFixture::TearDown();
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    // Every game of the fixture's lists has its pictures.
    void GiveIcons(const std::vector<std::string>& gameIds = {"g1", "g2", "g3", "g4"}) {
        // The pictures are put straight into the catalogue under the game id, without any
        // download. Passing fewer ids leaves the other games without an entry from here. Needs the
        // catalogue that SetUp makes.
        for (const auto& id : gameIds) {
            GameDataManager::MachineIcons icons;
            // Each sprite is named after its game and role, such as g1_tallButton, so a test can
            // see which picture a button took.
            icons.tallButton = Platform::UI::Sprite::Create(id + "_tallButton", 360, 700);
            icons.tallLogo = Platform::UI::Sprite::Create(id + "_tallLogo", 300, 110);
            icons.squareButton = Platform::UI::Sprite::Create(id + "_squareButton", 360, 340);
            icons.squareLogo = Platform::UI::Sprite::Create(id + "_squareLogo", 300, 110);
            catalogue->newMachineIcons[id] = icons;
        }
    }

    // Posts both loading events by hand, each with true. The answer has to be routed before this
    // call, which is why Build calls Answer first.
    void AssetsReady() {
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::FTUEAssetsLoadedEvent(true));
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent(true));
    }

    // Counts requests whose path equals the given one exactly, whatever their verb.
    int Count(const std::string& path) const {
        int n = 0;
        for (const auto& r : admin->Requests())
            if (r.path == path) ++n;
        return n;
    }

    // From now on the navigation is answered this way (a route queued behind an older one would
    // only be used after it).
    void Answer(const SimulatorAnswer& answer) {
        admin->Reset();
        admin->Route("GET", "/navigation/", answer);
    }

    // Answers the navigation with this reply, starts the fetch and waits for the row.
    bool Build(const json& reply) {
        Answer(SimulatorAnswer::Json(reply));
        // Read after Answer, so the comparison below holds whether or not the reset also empties
        // the request log.
        const int before = Count("/navigation/");
        AssetsReady();
        // A row left from an earlier Build may still count as complete, so a new navigation
        // request must be seen as well. The result is false when the wait runs out.
        return RunUntil([&] { return Count("/navigation/") > before && navigator->IsRowComplete(); }) &&
               RunUntil([&] { return navigator->IsRowComplete(); });
    }

    // "Column1: a b | Column2: c" from the shown columns and buttons.
    std::string Row() const {
        // Hidden columns and buttons are left out, as are buttons already being destroyed, which
        // may still hang under the column. With Column2 hidden the result is "Column1: a b"; a
        // shown column without shown buttons gives just "Column1:".
        std::string out;
        for (const auto& column : navigator->columns) {
            auto* object = column.object.Get();
            if (!object || !object->ActiveSelf()) continue;
            if (!out.empty()) out += " | ";
            out += object->Name() + ":";
            for (auto* child : object->Children())
                if (child->ActiveSelf() && !child->IsDestroying()) out += " " + child->Name();
        }
        return out;
    }

    int Posted(const std::string& key) const { return static_cast<int>(std::count(events.begin(), events.end(), key)); }

    static constexpr const char* kHash = "row-hash";
    TestSupport::AppSettingsEnv appSettings;
    TestSupport::AnalyticsTap analytics;
    Platform::Log::Capture logs;
    // Borrowed pointers, filled by SetUp and not deleted by the fixture; they stay null if SetUp
    // stops before reaching them.
    App* app = nullptr;
    Morrowgate::KestroCasino::PopupManager* popups = nullptr;
    GameDataManager* catalogue = nullptr;
    LobbyNavigator* navigator = nullptr;
    std::vector<std::string> events;

private:
    // SetUp and TearDown both walk this list, so a further key is added here and nowhere else.
    static constexpr const char* kRecorded[] = {"SUBMENU_OPENED", "GAME_LIST_UPDATED", "LOAD_GAME_REQUEST",
                                                "REMOVE_SALE_NAV_BUTTON", "NONSTORE_ITEM_PURCHASE",
                                                "OPEN_GAME_LIST", "OPEN_FAVORITES"};
    void Record(const Ostrel::Events::IEvent& event) { events.push_back(event.GetEventType()); }
    // The same callback object is given to AddListener and RemoveListener, so it is a member and
    // not a temporary.
    Ostrel::Events::Callback recorder_{this, &NavigatorFixture::Record};
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

} // namespace NavigatorTests
