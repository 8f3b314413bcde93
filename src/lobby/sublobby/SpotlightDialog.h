#pragma once
// The spotlight dialog: the games the server put in the player's spotlight as a strip of tall
// game buttons. Any game launch (from its strip or elsewhere) closes it at once, and popups that
// waited behind it may then open. Main thread only.
#include <memory>

#include "lobby/navigator/SpotlightDialogData.h"
#include "ui/dialogs/KBDialog.h"

namespace Ostrel::Events {
class IEvent;
}
namespace Platform::UI {
class SkeletonAnimation;
}

namespace Morrowgate::KestroCasino {

class SpotlightGamesView;

class SpotlightDialog : public KBDialog {
public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* ANIM_ON = "TransitionON";
    static constexpr const char* BACK_DEPRESS = "depress-back";

    Platform::UI::SkeletonAnimation* lights = nullptr;
    Platform::UI::SkeletonAnimation* fogUnder = nullptr;
    Platform::UI::SkeletonAnimation* title = nullptr;
    Platform::UI::SkeletonAnimation* closeButtonAnim = nullptr;
    int DEFAULTTRACK = 0;
    SpotlightGamesView* spotlightLobby = nullptr;

    DialogName GetDialogName() const override { return DialogName::SPOTLIGHT; }
    void Init() override;
    // Always without the close animation.
    void Close(bool skipAnim) override;
    void OnCloseButtonClicked() override;
    void Destroy() override;

    void CreateGameTiles();
    void StartAnims();
    void OnLoadGameRequest(const Ostrel::Events::IEvent& event);

private:
    void Listen(bool on);
    bool listening_ = false;
};

// Opens the spotlight dialog with these games (by default the catalogue's capped spotlight list),
// without its open animation. Null (logged) when the scene has no such dialog; null when one is
// already open.
Platform::GameObject* OpenSpotlightDialog(std::shared_ptr<SpotlightDialogData> data = nullptr);

} // namespace Morrowgate::KestroCasino
