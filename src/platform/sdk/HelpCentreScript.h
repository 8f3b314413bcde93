#pragma once
// How the customer-support service's help-centre stand-in behaves: how its initialisation ends
// (initialised, failed, or never), how long it takes, and whether the time runs on the engine's
// clock (checked each frame) or on a thread of the component's own, as the real service's does.
// Set by tests, by the script driver, or read from a JSON settings file. Plain value.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Sdk {

enum class HelpCentreStatus { NotInitialised, InProgress, Initialised, Failed };

std::string_view ToString(HelpCentreStatus status);

enum class HelpCentreClock { Engine, Thread };

struct HelpCentreScript {
    // Initialised or Failed; none: the initialisation never ends.
    std::optional<HelpCentreStatus> outcome = HelpCentreStatus::Initialised;
    // From the component's first frame, when the initialisation begins.
    double initialisationSeconds = 0.5;
    HelpCentreClock clock = HelpCentreClock::Engine;

    bool operator==(const HelpCentreScript&) const = default;

    // The defaults overridden by a JSON object:
    //   {"initialisation": "initialised" | "failed" | "never", "seconds": 0.5,
    //    "clock": "engine" | "thread"}
    // Unknown members are ignored. Text that is no JSON object, or a member of the wrong kind or
    // value, gives nullopt and the reason.
    static std::optional<HelpCentreScript> FromJsonText(std::string_view text, std::string& error);
    // The same from a file; a missing or unreadable file gives nullopt and the reason.
    static std::optional<HelpCentreScript> LoadFile(const std::filesystem::path& file, std::string& error);
};

} // namespace Platform::Sdk
