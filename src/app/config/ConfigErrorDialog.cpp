/*
 * Builds the configuration error text for a group name and hands it to whichever link is current
 * when Open is called.
 */
#include "app/config/ConfigErrorDialog.h"

#include "app/config/ConfigErrorDialogLink.h"
#include "framework/logging/OstrelLogger.h"

namespace ConfigErrorDialog {

std::string BodyFor(const std::string& name) {
    return "Sorry! There was an error with " + name + ". It may help to update Kestro Casino from your devices app store.";
}

void Open(const std::string& name) {
    using Ostrel::Logging::OstrelLogger;
    // Looked up on each call, since the link exists only while its scene part lives.
    auto* link = Morrowgate::KestroCasino::ConfigErrorDialogLink::Current();
    if (!link) {
        OstrelLogger::Warning("Configuration error for {0}, with no popup manager to show it", name);
        return;
    }
    link->OpenConfigurationError(TITLE, BodyFor(name));
}

} // namespace ConfigErrorDialog
