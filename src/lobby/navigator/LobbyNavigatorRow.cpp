// The row itself: the catalogue hand-over, the columns with their buttons, the alignment and the
// limited-time refresh.
#include <algorithm>
#include <typeinfo>

#include "app/App.h"
#include "events/lobby/GameListUpdatedEvent.h"
#include "framework/core/ClockTime.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/CaseInsensitive.h"
#include "lobby/catalogue/CatalogueDates.h"
#include "lobby/navigator/LobbyNavigator.h"
#include "lobby/navigator/NavGridButtonGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::CatalogueDates;
using Morrowgate::KestroCasino::NavGridButton;
using Morrowgate::KestroCasino::NavGridButtonGame;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
using Ostrel::Text::CaseInsensitive;

namespace {

// Without a running engine the offset is zero, so window times that depend on it are read as UTC.
std::chrono::minutes LocalOffset() {
    auto* engine = Platform::Engine::Current();
    return std::chrono::minutes(engine ? engine->GetClock().LocalOffsetMinutes() : 0);
}

std::chrono::system_clock::time_point UtcNow() {
    auto* engine = Platform::Engine::Current();
    return engine ? engine->UtcNow() : std::chrono::system_clock::now();
}

// Counts as zero when there is no App, which leaves the parsed window times as they are.
std::chrono::system_clock::duration TimeDifference() {
    auto* app = App::Instance();
    return app ? app->TimeDifference() : std::chrono::system_clock::duration{};
}

// A button with no type compares as an empty string, so it matches none of the named types.
bool IsType(const LobbyNavigator::NavigationButton& button, std::string_view type) {
    return CaseInsensitive::Equals(button.type.value_or(""), type);
}

} // namespace

// Stopping comes before clearing, because the handles are the row's only means here of reaching
// its coroutines. After this, no waiting InitButton can add to an old column and no earlier expiry
// wait can trigger a refresh.
void LobbyNavigator::StopRowRoutines() {
    expiryWait_.Stop();
    expiryWait_ = {};
    for (auto& routine : buttonRoutines_) routine.Stop();
    buttonRoutines_.clear();
}

// Routines stop before their columns are destroyed. The width returns to zero because BuildColumns
// only ever adds to it, and a leftover sum would make the next scrolled row too wide.
void LobbyNavigator::DestroyColumns() {
    StopRowRoutines();
    for (auto& column : columns)
        if (auto* object = column.object.Get()) object->Destroy();
    columns.clear();
    vpWidth = 0;
    saleCol.Reset();
    // Each row starts from the scene's layout, so a centred row after a scrolled one is centred.
    if (sceneLayoutKept_) {
        // AlignRow sets this padding only for a scrolled row, so a centred one would otherwise
        // inherit it. Until a first layout has been kept there is nothing to restore, hence the
        // guard.
        if (hlGroup) hlGroup->padding.left = scenePaddingLeft_;
        auto restore = [](Platform::GameObject* object, const RectState& state) {
            if (!object) return;
            auto& t = object->Transform();
            t.anchorMin = state.anchorMin;
            t.anchorMax = state.anchorMax;
            t.sizeDelta = state.sizeDelta;
            t.anchoredPosition = state.anchoredPosition;
        };
        restore(content, sceneContent_);
        restore(viewport, sceneViewport_);
    }
}

// Takes a navigation answer and replaces the whole row. An empty answer ends the waiting state but
// leaves the old columns standing. An answer without navigation rules still clears the row and
// replaces the game lists, then stops before the catalogue is touched.
void LobbyNavigator::OnNavigationSuccess(const std::optional<NavigationResponse>& reply) {
    getNavigation = {};
    awaitingReply_ = false;
    if (!reply) {
        OstrelLogger::Warning("LobbyNavigator - the navigation answer was empty; the row stays as it was");
        return;
    }
    // The layout is saved once, before the first row is built. At a later answer the objects
    // already carry the values AlignRow wrote, and saving those would lose the scene's own.
    if (!sceneLayoutKept_) {
        sceneLayoutKept_ = true;
        if (hlGroup) scenePaddingLeft_ = hlGroup->padding.left;
        auto keep = [](Platform::GameObject* object) {
            if (!object) return RectState{};
            const auto& t = object->Transform();
            return RectState{t.anchorMin, t.anchorMax, t.sizeDelta, t.anchoredPosition};
        };
        sceneContent_ = keep(content);
        sceneViewport_ = keep(viewport);
    }
    DestroyColumns();
    isCacheCleared = false;
    navigation = reply->navigation;
    gameLists = reply->gameLists.value_or(std::vector<GamesLists>{});
    if (!navigation) return;

    if (navigation->limitedTime) StartLimitedTimeWait(*navigation);
    // The catalogue has to be filled before BuildColumns, which asks it for the first game of each
    // list, and before FindTemplate, which asks it for the lobby type.
    HandOverToCatalogue(*reply);
    BuildColumns(*navigation);
}

// Both ends are parsed with the local offset and shifted by the same time difference. If either is
// unreadable, both members stay empty and no wait starts. A readable window is stored even when it
// lies wholly in the past or the future.
void LobbyNavigator::StartLimitedTimeWait(const NavigationRules& rules) {
    startTime.reset();
    expireTime.reset();
    const auto offset = LocalOffset();
    auto start = CatalogueDates::Parse(rules.startTime.value_or(""), offset);
    auto end = CatalogueDates::Parse(rules.endTime.value_or(""), offset);
    if (start) start = Ostrel::Core::ClockTime::Subtract(*start, TimeDifference());
    if (end) end = Ostrel::Core::ClockTime::Subtract(*end, TimeDifference());
    if (!start || !end) {
        OstrelLogger::Warning("LobbyNavigator - unreadable limited-time window; no refresh at its end");
        return;
    }
    startTime = start;
    expireTime = end;
    const auto now = UtcNow();
    // Both comparisons are strict, so a window that begins or ends exactly now starts no wait.
    if (!(*expireTime > now && *startTime < now)) return;
    // For a window from 10:00 to 12:30 and a current time of 12:00 this gives 1800 seconds.
    const double seconds = std::chrono::duration<double>(*expireTime - now).count();
    // The handle is kept so that StopRowRoutines can cancel the wait when the next answer replaces
    // this row.
    expiryWait_ = StartRoutine(RefreshAtExpiry(seconds));
}

// Leaves the row itself alone and only announces that the lists changed; whoever listens for the
// event decides what to fetch.
Platform::Routine LobbyNavigator::RefreshAtExpiry(double seconds) {
    co_await Platform::Wait::Seconds(seconds);
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::GameListUpdatedEvent());
}

// Reads the game lists from the member, so OnNavigationSuccess must store them first. Missing
// games and unlock data are handed over as empty lists, while favourites and spotlight values go
// on just as the answer held them.
void LobbyNavigator::HandOverToCatalogue(const NavigationResponse& reply) {
    auto* catalogue = GameDataManager::Instance();
    if (!catalogue) return;
    catalogue->SetGameLists(gameLists);
    catalogue->SetGames(reply.games.value_or(std::vector<Ostrel::GameHub::CoreGameInfo::Games>{}));
    catalogue->SetFavorites(reply.favoriteGames);
    catalogue->SetMaxSpotlightGames(reply.maxSpotlightGames, reply.spotlightGames);
    catalogue->SetSpotlightMachines(reply.spotlightGames);
    catalogue->SetUnlockedGames(reply.unlockedGames.value_or(std::vector<GameDataManager::GameUnlockInfo>{}));
}

// Each inner list of the rules becomes one column. A game button is dropped when the catalogue has
// no first game for its item, and a list with nothing left makes no column. For example, a list of
// two games, one of them unknown, and a sale button gives a column with two kept entries. Without
// a catalogue every game button is dropped.
void LobbyNavigator::BuildColumns(const NavigationRules& rules) {
    auto* catalogue = GameDataManager::Instance();
    std::vector<std::string> titles;
    if (rules.buttons && content) {
        auto& engine = Owner();
        for (const auto& serverList : *rules.buttons) {
            std::vector<NavigationButton> kept;
            for (const auto& button : serverList) {
                const bool isGame = IsType(button, "game");
                std::optional<Ostrel::GameHub::CoreGameInfo::Games> first;
                if (isGame && catalogue) first = catalogue->GetFirstGameInList(button.item.value_or(""));
                // Titles are gathered for download only while neither icon set is loaded, and each
                // title goes in once even when several buttons lead to the same game.
                if (isGame && first && !areRemainingIconsloaded && !areMainLobbyIconsLoaded && first->Title &&
                    std::find(titles.begin(), titles.end(), *first->Title) == titles.end())
                    titles.push_back(*first->Title);
                if (!isGame || first) kept.push_back(button);
            }
            if (kept.empty()) continue;
            auto* column = engine.HasTemplate(columnTemplate) ? engine.Instantiate(columnTemplate, content) : nullptr;
            if (!column) {
                OstrelLogger::Warning("LobbyNavigator - no column template; the row stays empty");
                // Every column uses the same template, so the remaining lists are not tried. The
                // download request and the alignment below still run.
                break;
            }
            column->SetAsLastSibling();
            // Unique names keep every button reachable by its path.
            column->SetName("Column" + std::to_string(columns.size() + 1));
            columns.push_back({Platform::Weak<Platform::GameObject>(column), kept});
            // Each column adds its width and one spacing, including the last one. Three columns
            // 360 wide with a spacing of 20 would give 1140. RemoveColumn subtracts the same
            // amount.
            vpWidth += column->Transform().Size().x + (hlGroup ? hlGroup->spacing : 0);
            // Looks at the first entry of the list as it was sent, not at the kept ones. If
            // several lists begin with a sale, the last one wins.
            if (!serverList.empty() && IsType(serverList.front(), SALE)) saleCol = Platform::Weak<Platform::GameObject>(column);
            for (const auto& button : kept)
                buttonRoutines_.push_back(StartRoutine(InitButton(button, Platform::Weak<Platform::GameObject>(column))));
        }
    }
    if (catalogue) catalogue->DownloadGameBundlesByName(titles);
    AlignRow();
}

// A row of up to MAXCENTEREDCOLUMNS is centred; a longer one is fixed to the left edge and
// scrolls. The scrolled branch adds the padding to the running width, so it may run only once for
// each build or the padding is counted twice.
void LobbyNavigator::AlignRow() {
    if (!hlGroup || !content) return;
    using Platform::UI::TextAnchor;
    if (static_cast<int>(columns.size()) <= MAXCENTEREDCOLUMNS) {
        hlGroup->childAlignment = TextAnchor::MiddleCenter;
        if (viewport) viewport->Transform().sizeDelta = {0, 0};
    } else {
        hlGroup->childAlignment = TextAnchor::MiddleLeft;
        hlGroup->padding.left = HORIZONTALPADDING;
        vpWidth += HORIZONTALPADDING;
        if (viewport) {
            auto& t = viewport->Transform();
            t.anchorMin = {0, t.anchorMin.y};
            t.anchorMax = {0, t.anchorMax.y};
            t.pivot = {0, t.pivot.y};
            t.anchoredPosition = {0, t.anchoredPosition.y};
            t.sizeDelta.x = vpWidth;
        }
        auto& c = content->Transform();
        // The height is read before the anchors change, since they may have been stretching the
        // content. It is then written back as a fixed size.
        const float height = c.Size().y;
        c.anchorMin = {0, 0.5f};
        c.anchorMax = {0, 0.5f};
        c.pivot = {0, 0.5f};
        c.anchoredPosition = {0, 0};
        c.sizeDelta = {vpWidth, height};
        if (auto* scroll = Object().GetComponent<Platform::UI::ScrollRect>()) scroll->SetHorizontalNormalizedPosition(0);
    }
    Platform::UI::LayoutGroup::ForceRebuild(*content);
}

// Button and column handle are taken by value because the coroutine outlives the loop in
// BuildColumns that starts it; references to the loop's data would dangle after the wait.
Platform::Routine LobbyNavigator::InitButton(NavigationButton button, Platform::Weak<Platform::GameObject> column) {
    co_await Platform::Wait::Until([this] { return areMainLobbyIconsLoaded; });
    if (CaseInsensitive::Equals(button.size.value_or(""), "large")) button.size = "medium";
    const NavButton* entry = FindTemplate(button);
    // Resolved only after the wait, during which the column may have gone. From here to the end
    // nothing suspends, so the pointer and the template entry are used at once.
    auto* parent = column.Get();
    if (!entry || !parent || parent->IsDestroying()) co_return;
    if (!Owner().HasTemplate(entry->buttonTemplate)) {
        OstrelLogger::Warning("LobbyNavigator - no button template {0}", entry->buttonTemplate);
        co_return;
    }
    auto* object = Owner().Instantiate(entry->buttonTemplate, parent);
    if (!object) co_return;
    object->SetAsLastSibling();
    if (button.name && !button.name->empty()) {
        std::string name = *button.name;
        // A slash would read as a separator in an object path, so "Slots/Hot" becomes "Slots_Hot".
        std::replace(name.begin(), name.end(), '/', '_');
        object->SetName(name);
    }
    auto* gridButton = object->GetComponent<NavGridButton>();
    if (!gridButton) co_return;
    gridButton->Init(button);
    // Compares the exact class, so a class derived from NavGridButtonGame would also leave here.
    // It is also what makes the static_cast below valid.
    if (typeid(*gridButton) != typeid(NavGridButtonGame)) co_return;
    if (static_cast<NavGridButtonGame*>(gridButton)->GetHasSprites()) co_return;
    auto* kept = FindColumn(parent);
    if (!kept) co_return;
    // The first kept entry equal to this button leaves with it.
    auto same = std::find_if(kept->buttons.begin(), kept->buttons.end(), [&](const NavigationButton& b) {
        return b.item == button.item && CaseInsensitive::Equals(b.type.value_or(""), button.type.value_or(""));
    });
    if (same != kept->buttons.end()) kept->buttons.erase(same);
    if (kept->buttons.empty()) RemoveColumn(parent);
}

// Size, type and lobby type must all match, and the first such entry wins. A "large" button is
// looked up as "medium". Without a catalogue the lobby type is notapplicable. The result points
// into navButtonsList, so it holds only while that list is unchanged.
const LobbyNavigator::NavButton* LobbyNavigator::FindTemplate(const NavigationButton& button) const {
    auto* catalogue = GameDataManager::Instance();
    const LobbyType lobbyType = catalogue ? catalogue->GetLobbyType(button.item.value_or("")) : LobbyType::notapplicable;
    std::string size = button.size.value_or("");
    if (CaseInsensitive::Equals(size, "large")) size = "medium";
    for (const auto& entry : navButtonsList) {
        if (!CaseInsensitive::Equals(Morrowgate::KestroCasino::ToString(entry.size), size)) continue;
        if (!CaseInsensitive::Equals(Morrowgate::KestroCasino::ToString(entry.btntype), button.type.value_or(""))) continue;
        if (entry.lobbyType != lobbyType) continue;
        return &entry;
    }
    return nullptr;
}

// Hides the column instead of destroying it, and its entry stays in the list until DestroyColumns.
// The column count therefore does not drop, and the row keeps the centred or scrolled layout that
// AlignRow chose.
void LobbyNavigator::RemoveColumn(Platform::GameObject* column) {
    if (!column || !content) return;
    vpWidth -= column->Transform().Size().x + (hlGroup ? hlGroup->spacing : 0);
    if (static_cast<int>(columns.size()) > MAXCENTEREDCOLUMNS) {
        auto& c = content->Transform();
        c.sizeDelta = {vpWidth, c.sizeDelta.y};
        if (viewport) viewport->Transform().sizeDelta.x = vpWidth;
    }
    column->SetActive(false);
    Platform::UI::LayoutGroup::ForceRebuild(*content);
}

LobbyNavigator::Column* LobbyNavigator::FindColumn(const Platform::GameObject* column) {
    for (auto& entry : columns)
        if (entry.object.Get() == column) return &entry;
    return nullptr;
}

// Complete means no fetch is waiting and no button routine is still running. Buttons waiting for
// the main lobby icons hold this back, while a row without buttons passes as soon as the fetch is
// done.
bool LobbyNavigator::IsRowComplete() const {
    if (IsFetchWaiting()) return false;
    return std::none_of(buttonRoutines_.begin(), buttonRoutines_.end(), [](const auto& r) { return r.IsRunning(); });
}

// A column hidden by RemoveColumn still gives its now empty list; null means that the row has no
// such column. The pointer ends with the next rebuild.
const std::vector<LobbyNavigator::NavigationButton>* LobbyNavigator::ButtonsOf(const Platform::GameObject* column) const {
    for (const auto& entry : columns)
        if (entry.object.Get() == column) return &entry.buttons;
    return nullptr;
}
