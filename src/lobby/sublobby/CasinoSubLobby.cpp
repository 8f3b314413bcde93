/*
 * Builds a strip of game columns from one game list and can rebuild it from its own copy of that
 * list. Init leaves out games without sprites, turns the rest into tall buttons or shared square
 * columns in list order, and sums their widths into the content's width. ReInit destroys what Init
 * made and runs it again, either when a favourite is toggled under the spotlight dialog or on the
 * back event while the strip still dates from before the remaining icons were loaded. The home
 * event destroys the whole object.
 */
#include "lobby/sublobby/CasinoSubLobby.h"

#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/sublobby/GameButton.h"
#include "lobby/sublobby/SquareGameButtonColumn.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/dialogs/PopupManager.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

void CasinoSubLobby::OnCreated() { AddListeners(true); }

void CasinoSubLobby::OnDestroyed() { AddListeners(false); }

void CasinoSubLobby::AddListeners(bool add) {
    // A repeated call with the same value does nothing, so no handler is registered twice or
    // removed without having been added.
    if (add == listening_) return;
    listening_ = add;
    const std::pair<std::string_view, void (CasinoSubLobby::*)(const Ostrel::Events::IEvent&)> rows[4] = {
        {ToString(CasinoEventType::NAVIGATION_HOME), &CasinoSubLobby::OnNavigationHomeEvent},
        {ToString(CasinoEventType::FAVORITE_GAME_TOGGLED), &CasinoSubLobby::FavoriteGameToggled},
        {ToString(CasinoEventType::REMAINING_MACHINE_ICONS_LOADED), &CasinoSubLobby::OnRemainingMachineIconsToggled},
        {ToString(CasinoEventType::NAVIGATION_BACK), &CasinoSubLobby::OnBackButtonClicked},
    };
    for (const auto& [key, handler] : rows) {
        if (add) EventDispatcher::AddListener(key, Callback(this, handler));
        else EventDispatcher::RemoveListener(key, Callback(this, handler));
    }
}

void CasinoSubLobby::Init(const GamesLists& list) {
    // Only a strip built after the icons were loaded counts as up to date, so
    // SetRemainingIconsLoaded has to come before Init to have an effect on this build.
    if (areRemainingIconsloaded) isSubLobbyUpToDate = true;
    // When ReInit calls, list is the value inside openGamesList itself, so openGamesList must not
    // be reset while Init is still reading list.
    openGamesList = list;
    InitBackground(list);
    auto* layout = content ? content->GetComponent<Platform::UI::HorizontalLayoutGroup>() : nullptr;
    vpWidth = layout ? static_cast<float>(layout->padding.left) : 0;
    auto* catalogue = GameDataManager::Instance();
    if (!catalogue || !content) return;
    const std::string lobby = list.Type.value_or("");
    // The catalogue's own entries, so favourites and "new" marks are the same objects.
    for (const auto& entry : list.Machines) {
        const std::string id = entry.GameId.value_or("");
        if (!catalogue->GetSpritesById(id)) continue;
        GameDataManager::MachineRef machine = catalogue->GetMachineById(id);
        // A game the catalogue does not know still gets its button, from a copy of the list's
        // entry.
        if (!machine) machine = std::make_shared<const GameDataManager::CoreGameInfo::Machines>(entry);
        Platform::GameObject* made = nullptr;
        GameButton* tall = nullptr;
        SquareGameButtonColumn* column = nullptr;
        if (entry.TallIcon) {
            // A tall icon closes the open square column, so later square icons cannot slip in
            // before it. Square, square, tall, square, square, square gives four columns: a pair,
            // the tall one, a pair and a single.
            lastSquareButtonColumn = {};
            made = Owner().HasTemplate(tallButtonTemplate) ? Owner().Instantiate(tallButtonTemplate, content) : nullptr;
            tall = made ? made->GetComponent<GameButton>() : nullptr;
            if (!tall || !tall->Init(machine, list.ContentGating)) {
                made = nullptr;
                tall = nullptr;
            } else {
                tall->currentLobby = lobby;
            }
        } else if (auto* open = lastSquareButtonColumn.Get()) {
            if (auto* openColumn = open->GetComponent<SquareGameButtonColumn>()) openColumn->Init(machine, lobby);
            // The second square icon fills the column. No new object was made, so the width and
            // the two lists stay as they are for this entry.
            lastSquareButtonColumn = {};
        } else {
            made = Owner().HasTemplate(squareButtonLayoutTemplate) ? Owner().Instantiate(squareButtonLayoutTemplate, content)
                                                                   : nullptr;
            column = made ? made->GetComponent<SquareGameButtonColumn>() : nullptr;
            if (column) column->Init(machine, lobby);
            if (column && column->validGames > 0) {
                lastSquareButtonColumn = made;
            } else {
                // An empty column would leave a gap in the strip.
                if (made) made->Destroy();
                column = nullptr;
                made = nullptr;
            }
        }
        if (!made) continue;
        // With a left padding of 20 and two columns 300 wide, the sum runs 20, 320, 620.
        vpWidth += made->Transform().sizeDelta.x;
        gameButtons.emplace_back(tall);
        squareGameButtonColumns.emplace_back(column);
    }
    content->Transform().sizeDelta.x = vpWidth;
}

void CasinoSubLobby::InitBackground(const GamesLists& list) {
    const std::string type = list.Type.value_or("");
    // The Kestro pair is the fallback for a missing type and for one that is neither slots nor
    // instantwin.
    Platform::UI::SpritePtr stripe = KestroTileableStripe, floor = KestroLobbyfloor;
    if (type == SLOTS) {
        stripe = SlotsTileableStripe;
        floor = SlotsLobbyfloor;
    } else if (type == INSTANTWIN) {
        stripe = IWTileableStripe;
        floor = IWLobbyfloor;
    }
    if (TileableStripe) TileableStripe->SetSprite(stripe);
    if (Lobbyfloor) Lobbyfloor->SetSprite(floor);
}

void CasinoSubLobby::ReInit() {
    for (auto& button : gameButtons)
        if (auto* b = button.Get()) b->Object().Destroy();
    for (auto& column : squareGameButtonColumns)
        if (auto* c = column.Get()) c->Object().Destroy();
    gameButtons.clear();
    squareGameButtonColumns.clear();
    // Forgetting the open column keeps the first square icon of the rebuild out of a column that
    // was just destroyed.
    lastSquareButtonColumn = {};
    if (openGamesList) Init(*openGamesList);
}

void CasinoSubLobby::OnNavigationHomeEvent(const Ostrel::Events::IEvent&) { Object().Destroy(); }

void CasinoSubLobby::FavoriteGameToggled(const Ostrel::Events::IEvent&) {
    auto* popups = PopupManager::Instance();
    if (popups && popups->GetActiveDialog(DialogName::SPOTLIGHT)) ReInit();
}

// Only notes the state. The strip on screen stays as it is until the back event or a spotlight
// toggle rebuilds it.
void CasinoSubLobby::OnRemainingMachineIconsToggled(const Ostrel::Events::IEvent& event) {
    if (const auto* loaded = dynamic_cast<const RemainingMachineIconsLoadedEvent*>(&event))
        areRemainingIconsloaded = loaded->areIconsLoaded;
}

void CasinoSubLobby::OnBackButtonClicked(const Ostrel::Events::IEvent&) {
    // Until a build has run with the icons loaded, each back event rebuilds the strip; after such
    // a build this does nothing.
    if (!isSubLobbyUpToDate) ReInit();
}

} // namespace Morrowgate::KestroCasino
