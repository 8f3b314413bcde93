#pragma once
// The lobby's spotlight button. It glows ("new" animations) while the spotlight holds a game
// that is new to the player, and turns neutral once the player opens the spotlight; the state
// survives restarts in the stored "SpotlightStatus". It is deactivated while the spotlight is
// empty. A tap opens the spotlight dialog. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"

namespace Ostrel::Events {
class IEvent;
}
namespace Platform::UI {
class Button;
class SkeletonAnimation;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

class SpotlightWidget : public Platform::Component, public Platform::UI::PointerHoverHandler {
public:
    static constexpr const char* NEW_IDLE = "NewIdle";
    static constexpr const char* NEW_HOVER = "NewHover";
    static constexpr const char* NEW_DEPRESS = "NewDepress";
    static constexpr const char* NEUTRAL_IDLE = "NeutralIdle";
    static constexpr const char* NEUTRAL_HOVER = "NeutralHover";
    static constexpr const char* NEUTRAL_DEPRESS = "NeutralDepress";
    static constexpr const char* NEUTRAL_DEACTIVE = "NeutralDeactivated";
    static constexpr const char* SPOTLIGHT_PREFS_KEY = "SpotlightStatus";
    static constexpr int ENABLE_NEW_BANNER = 1;
    static constexpr int DISABLE_NEW_BANNER = 0;

    Platform::UI::SkeletonAnimation* skeleton = nullptr;
    Platform::UI::Button* button = nullptr;
    int DEFAULT_TRACK = 0;
    std::string IDLE = NEUTRAL_IDLE;
    std::string HOVER = NEUTRAL_HOVER;
    std::string DEPRESS = NEUTRAL_DEPRESS;

    void OnSpotlightButtonPressed();
    void OnPointerEnter(const Platform::UI::PointerEventData& data) override;
    void OnPointerExit(const Platform::UI::PointerEventData& data) override;
    void GamesUnlocked(const Ostrel::Events::IEvent& event);
    void GamesUpdated(const Ostrel::Events::IEvent& event);
    void ClearNewState(const Ostrel::Events::IEvent& event);
    void CheckNewStatus(const std::string& gameId);
    void UpdateAnimationNames(bool newGame);

    bool IsNew() const { return IDLE == NEW_IDLE; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void AddListeners(bool add);
    void SetActiveLook(bool active);
    bool Interactable() const;
    bool listening_ = false;
};

} // namespace Morrowgate::KestroCasino
