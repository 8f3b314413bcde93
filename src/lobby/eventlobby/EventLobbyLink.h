#pragma once
// What the event-lobby columns and tiles need of the lobby controller: the long-screen test, the
// reload of the lobby buttons when a limited-time game runs out, and the square-icon look-ups.
// The default answers from the screen and has no icons and nothing to reload, as the lobby
// controller does today; tests install their own. Main thread only.
#include <string>

#include "platform/ui/Sprite.h"

namespace Morrowgate::KestroCasino {

class EventLobbyLink {
public:
    virtual ~EventLobbyLink() = default;
    // Screen width / height above 1.8777778.
    virtual bool IsWeirdScale() const;
    virtual void ForceLoadLobbyButtons() {}
    virtual Platform::UI::SpritePtr LookupMachineSquareIcon(const std::string& /*gameId*/) const { return nullptr; }
    virtual Platform::UI::SpritePtr LookupMachineSquareName(const std::string& /*gameId*/) const { return nullptr; }

    static EventLobbyLink& Current();
    // Null restores the default; the caller keeps the installed link alive.
    static void Install(EventLobbyLink* link);
};

} // namespace Morrowgate::KestroCasino
