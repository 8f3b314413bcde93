#pragma once
// The configuration groups' error dialog, opened through the popup manager. A component of the
// lobby scene's popup part; while it lives the configuration reaches the dialog through it.
// Main thread only.
#include "app/config/ConfigErrorDialogLink.h"
#include "platform/engine/Component.h"

class ConfigErrorDialogs : public Platform::Component, public Morrowgate::KestroCasino::ConfigErrorDialogLink {
public:
    void OpenConfigurationError(const std::string& title, const std::string& body) override;
};
