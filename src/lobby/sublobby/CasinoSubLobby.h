#pragma once
// The sub-lobby of one game list: a horizontally scrolling strip where a tall icon takes a
// column of its own and square icons stack two to a column. Created by the navigator from its
// sub-lobby template; leaves on NAVIGATION_HOME. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "lobby/navigator/SubLobbyLinks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Sprite.h"

namespace Ostrel::Events {
class IEvent;
}
namespace Platform::UI {
class Image;
}

namespace Morrowgate::KestroCasino {

class GameButton;
class SquareGameButtonColumn;

class CasinoSubLobby : public Platform::Component, public CasinoSubLobbyLink {
public:
    using GamesLists = Ostrel::GameHub::CoreGameInfo::GamesLists;

    static constexpr const char* SLOTS = "slots";
    static constexpr const char* KESTRO = "kestro";
    static constexpr const char* INSTANTWIN = "instantwin";

    std::string tallButtonTemplate;
    std::string squareButtonLayoutTemplate;
    Platform::GameObject* content = nullptr;
    Platform::UI::Image* TileableStripe = nullptr;
    Platform::UI::Image* Lobbyfloor = nullptr;
    Platform::UI::SpritePtr SlotsTileableStripe, SlotsLobbyfloor, KestroTileableStripe, KestroLobbyfloor,
        IWTileableStripe, IWLobbyfloor;
    float vpWidth = 0;
    Platform::Weak<Platform::GameObject> lastSquareButtonColumn;
    std::optional<GamesLists> openGamesList;
    // One entry per column made: the tall button, or null for a square column (and the reverse).
    std::vector<Platform::Weak<GameButton>> gameButtons;
    std::vector<Platform::Weak<SquareGameButtonColumn>> squareGameButtonColumns;
    bool areRemainingIconsloaded = false;
    bool isSubLobbyUpToDate = false;

    void SetRemainingIconsLoaded(bool loaded) override { areRemainingIconsloaded = loaded; }
    void Init(const GamesLists& list) override;
    void ReInit();
    void InitBackground(const GamesLists& list);

    void OnNavigationHomeEvent(const Ostrel::Events::IEvent& event);
    void FavoriteGameToggled(const Ostrel::Events::IEvent& event);
    void OnRemainingMachineIconsToggled(const Ostrel::Events::IEvent& event);
    void OnBackButtonClicked(const Ostrel::Events::IEvent& event);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void AddListeners(bool add);
    bool listening_ = false;
};

} // namespace Morrowgate::KestroCasino
