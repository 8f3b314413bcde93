#pragma once
// How the configuration groups ask for the generic error dialog without including the dialog
// area: the popup part of the lobby scene implements this link and is the current one while it
// lives. Main thread only.
#include <string>

#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class ConfigErrorDialogLink : public CurrentLink<ConfigErrorDialogLink> {
public:
    // An ERROR_GENERIC popup with these texts, animated, no close callback, not queued by force.
    virtual void OpenConfigurationError(const std::string& title, const std::string& body) = 0;
};

} // namespace Morrowgate::KestroCasino
