#pragma once
// Where the spotlight dialog is opened from outside the lobby row (a marketing link). The
// spotlight registers itself here; until then none is registered and the request is logged.
// Main thread only.
#include <memory>

#include "lobby/navigator/SpotlightDialogData.h"
#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class SpotlightLink : public CurrentLink<SpotlightLink> {
public:
    // Opens SPOTLIGHT with these games, without its opening animation.
    virtual void OpenSpotlight(std::shared_ptr<SpotlightDialogData> data) = 0;
};

} // namespace Morrowgate::KestroCasino
