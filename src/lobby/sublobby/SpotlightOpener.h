#pragma once
// Opens the spotlight for callers outside the lobby row (a marketing link) while the scene
// lives. Main thread only.
#include <memory>

#include "lobby/navigator/SpotlightLink.h"
#include "platform/engine/Component.h"

namespace Morrowgate::KestroCasino {

class SpotlightOpener : public Platform::Component, public SpotlightLink {
public:
    void OpenSpotlight(std::shared_ptr<SpotlightDialogData> data) override;
};

} // namespace Morrowgate::KestroCasino
