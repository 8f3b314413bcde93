#pragma once
// The spotlight dialog's strip of tall game buttons. Up to five games are centred; more are
// left-aligned behind a padding. While the dialog is open the strip is rebuilt on every
// SPOTLIGHT_GAMES_UPDATED. Main thread only.
#include <string>
#include <vector>

#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"

namespace Ostrel::Events {
class IEvent;
}
namespace Platform::UI {
class HorizontalLayoutGroup;
}

namespace Morrowgate::KestroCasino {

class SpotlightGamesView : public Platform::Component {
public:
    using MachineRef = GameDataManager::MachineRef;

    static constexpr int MAXCENTEREDGAMES = 5;
    static constexpr float LEFTPADDING = 110;
    static constexpr const char* LOBBY_NAME = "spotlight";

    std::string tallButtonTemplate;
    Platform::GameObject* viewport = nullptr;
    Platform::GameObject* content = nullptr;
    Platform::UI::HorizontalLayoutGroup* hlgroup = nullptr;
    float vpWidth = 0;
    std::vector<Platform::Weak<Platform::GameObject>> gameButtons;

    void Init(const std::vector<MachineRef>& machines);
    // The button's object, or null when none could be made (no template, no icons, no descriptor).
    Platform::GameObject* CreateGameButton(const MachineRef& machine);
    void ResetSpotlight(const Ostrel::Events::IEvent& event);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool listening_ = false;
};

} // namespace Morrowgate::KestroCasino
