/*
 * Turns JSON settings into a help-centre script and names the statuses as text. LoadFile reads the
 * text and hands it to FromJsonText, which starts from the defaults and overrides them member by
 * member, stopping at the first bad one. The error text is written only on failure, so callers
 * must judge by the returned optional.
 */
#include "platform/sdk/HelpCentreScript.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/json/OutsideJson.h"

#include "platform/storage/TextFile.h"

namespace Platform::Sdk {

std::string_view ToString(HelpCentreStatus status) {
    switch (status) {
    case HelpCentreStatus::NotInitialised: return "not initialised";
    case HelpCentreStatus::InProgress: return "in progress";
    case HelpCentreStatus::Initialised: return "initialised";
    case HelpCentreStatus::Failed: return "failed";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return "not initialised";
}

std::optional<HelpCentreScript> HelpCentreScript::FromJsonText(std::string_view text, std::string& error) {
    using nlohmann::json;
    // A failed parse becomes a JSON null, so malformed text and valid text such as [1] end in the
    // same error.
    json root = Platform::Json::TryParse(text).value_or(json());
    if (!root.is_object()) {
        error = "the help-centre settings are not a JSON object";
        return std::nullopt;
    }
    HelpCentreScript script;
    if (auto it = root.find("initialisation"); it != root.end()) {
        // The kind is tested first because get throws when asked for a string from a number or
        // null.
        const std::string value = it->is_string() ? it->get<std::string>() : "";
        if (value == "initialised")
            script.outcome = HelpCentreStatus::Initialised;
        else if (value == "failed")
            script.outcome = HelpCentreStatus::Failed;
        else if (value == "never")
            script.outcome.reset();
        else {
            error = "initialisation must be initialised, failed or never";
            return std::nullopt;
        }
    }
    // is_number comes first in the test, since get<double> throws on a text. Both bounds are
    // accepted: 0 and 86400 pass, -1 and 86400.5 do not.
    if (auto it = root.find("seconds"); it != root.end()) {
        // A day at most: longer is a mistake in the file, not a scenario.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
            it->get<double>() > 86400) {
            error = "seconds must be a number from 0 to 86400";
            return std::nullopt;
        }
        script.initialisationSeconds = it->get<double>();
    }
    if (auto it = root.find("clock"); it != root.end()) {
        const std::string value = it->is_string() ? it->get<std::string>() : "";
        if (value == "engine")
            script.clock = HelpCentreClock::Engine;
        else if (value == "thread")
            script.clock = HelpCentreClock::Thread;
        else {
            error = "clock must be engine or thread";
            return std::nullopt;
        }
    }
    // Absent members keep their defaults: {"seconds": 2} gives two seconds, the initialised
    // outcome and the engine clock.
    return script;
}

std::optional<HelpCentreScript> HelpCentreScript::LoadFile(const std::filesystem::path& file, std::string& error) {
    auto text = ReadTextFile(file);
    if (!text) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return FromJsonText(*text, error);
}

} // namespace Platform::Sdk
