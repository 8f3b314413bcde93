#pragma once
// The main row's small button kinds: a sub-lobby, the favourites and the spotlight. Main thread
// only.
#include "lobby/navigator/NavGridButton.h"

namespace Ostrel::Events {
class IEvent;
}

namespace Morrowgate::KestroCasino {

// A tap opens the sub-lobby of the button's game list (OPEN_GAME_LIST).
class NavGridButtonLobby : public NavGridButton {
public:
    void Init(const NavigationButton& navButton) override;
    void LobbyButtonClicked(const NavigationButton& navButton);
    std::string Describe() const override;
};

// A tap opens the favourites sub-lobby (OPEN_FAVORITES).
class NavGridButtonFavorites : public NavGridButton {
public:
    void Init(const NavigationButton& navButton) override;
    void FavoritesButtonClicked(const NavigationButton& navButton);
    std::string Describe() const override { return "favorites button"; }
};

// Active while the spotlight has games; a tap opens the SPOTLIGHT dialog.
class NavGridSpotlight : public NavGridButton {
public:
    void Init(const NavigationButton& navButton) override;
    void UpdateButton();
    void LobbyButtonClicked(const NavigationButton& navButton);
    std::string Describe() const override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnSpotlightChanged(const Ostrel::Events::IEvent& event);
};

} // namespace Morrowgate::KestroCasino
