/*
 * Reads the headless SDK's behaviour from JSON by laying the members found over a script of
 * defaults. LoadFile passes the file's text to FromJsonText, which hands each section to ReadVideo
 * or ReadInterstitial; these use small typed readers that all go through Member. A reader leaves
 * its target alone when the member is absent and throws BadMember when it is unfit. FromJsonText
 * turns that exception into the error text, so a caller gets a complete script or none.
 */
#include "platform/sdk/AdMediationScript.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json/OutsideJson.h"

#include "platform/storage/TextFile.h"

namespace Platform::Sdk {
namespace {

using nlohmann::json;

// Serves both directions of conversion, so a name printed by ToString can be parsed back.
constexpr std::array<std::pair<AdShowOutcome, std::string_view>, 4> kOutcomes{{
    {AdShowOutcome::Succeed, "succeed"},
    {AdShowOutcome::Fail, "fail"},
    {AdShowOutcome::CloseEarly, "close-early"},
    {AdShowOutcome::RewardAfterClose, "reward-after-close"},
}};

// Carries the member's path and the reason from any depth of the readers up to FromJsonText, which
// catches it.
struct BadMember : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives null for an absent member, a pointer into object for a fitting one, and throws otherwise;
// the pointer is good only while object lives. A JSON null counts as present and so as the wrong
// kind.
const json* Member(const json& object, const char* name, json::value_t kind, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) return nullptr;
    // The library stores non-negative whole numbers as unsigned, a type of its own, hence the
    // wider tests. Seconds may be written 2 or 2.5, but an integer member refuses 2.0.
    bool fits = it->type() == kind ||
                (kind == json::value_t::number_float && it->is_number()) ||
                (kind == json::value_t::number_integer && it->is_number_integer());
    if (!fits) throw BadMember(where + name + " has the wrong kind of value");
    return &*it;
}

void ReadText(const json& object, const char* name, std::string& out, const std::string& where) {
    if (auto* value = Member(object, name, json::value_t::string, where)) out = value->get<std::string>();
}

void ReadBool(const json& object, const char* name, bool& out, const std::string& where) {
    if (auto* value = Member(object, name, json::value_t::boolean, where)) out = value->get<bool>();
}

void ReadInt(const json& object, const char* name, int& out, const std::string& where) {
    auto* value = Member(object, name, json::value_t::number_integer, where);
    if (!value) return;
    // Checked as written: a number above the signed 64-bit range is stored unsigned and would
    // wrap if read as signed (18446744073709551615 as -1).
    const bool inRange = value->is_number_unsigned()
                             ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                             : value->get<std::int64_t>() >= INT32_MIN && value->get<std::int64_t>() <= INT32_MAX;
    // 2147483648 is stored unsigned, exceeds INT32_MAX by one and is refused here, so the cast
    // below loses nothing.
    if (!inRange) throw BadMember(where + name + " is out of range");
    out = static_cast<int>(value->get<std::int64_t>());
}

void ReadSeconds(const json& object, const char* name, double& out, const std::string& where) {
    auto* value = Member(object, name, json::value_t::number_float, where);
    if (!value) return;
    double seconds = value->get<double>();
    // Put as a negation so that NaN, which fails every comparison, is refused as well. Zero
    // passes; 1e9 itself does not.
    if (!(seconds >= 0 && seconds < 1e9)) throw BadMember(where + name + " must be 0 or more seconds");
    out = seconds;
}

void ReadError(const json& object, const char* name, AdMediationError& out, const std::string& where) {
    auto* value = Member(object, name, json::value_t::object, where);
    if (!value) return;
    // Extends the path for messages, giving for example "interstitial.loadError.code". An object
    // with only a code keeps the default description.
    std::string inner = where + name + ".";
    ReadInt(*value, "code", out.code, inner);
    ReadText(*value, "description", out.description, inner);
}

void ReadOutcome(const json& object, const char* name, AdShowOutcome& out, const std::string& where) {
    auto* value = Member(object, name, json::value_t::string, where);
    if (!value) return;
    auto outcome = ParseAdShowOutcome(value->get<std::string>());
    if (!outcome) throw BadMember(where + name + " must be succeed, fail, close-early or reward-after-close");
    out = *outcome;
}

void ReadVideo(const json& video, AdMediationScript& script) {
    const std::string where = "rewardedVideo.";
    // Null has to be handled before ReadSeconds, which would refuse it as the wrong kind. Absent
    // keeps the default of 0, null means never, and 2 gives 2.0.
    if (auto it = video.find("availableAfterSeconds"); it != video.end()) {
        if (it->is_null()) {
            script.videoAvailableAfterSeconds.reset();
        } else {
            double seconds = 0;
            ReadSeconds(video, "availableAfterSeconds", seconds, where);
            script.videoAvailableAfterSeconds = seconds;
        }
    }
    ReadOutcome(video, "show", script.videoShow, where);
    ReadBool(video, "click", script.videoClick, where);
    if (auto* reward = Member(video, "reward", json::value_t::object, where)) {
        ReadText(*reward, "name", script.rewardName, where + "reward.");
        ReadInt(*reward, "amount", script.rewardAmount, where + "reward.");
    }
    ReadError(video, "showError", script.videoShowError, where);
}

void ReadInterstitial(const json& interstitial, AdMediationScript& script) {
    const std::string where = "interstitial.";
    if (auto* load = Member(interstitial, "load", json::value_t::string, where)) {
        auto text = load->get<std::string>();
        // Checked before the assignment below, which would otherwise take a misspelt word as
        // "fail".
        if (text != "ready" && text != "fail") throw BadMember(where + "load must be ready or fail");
        script.interstitialLoads = text == "ready";
    }
    ReadSeconds(interstitial, "loadSeconds", script.interstitialLoadSeconds, where);
    ReadError(interstitial, "loadError", script.interstitialLoadError, where);
    ReadOutcome(interstitial, "show", script.interstitialShow, where);
    ReadBool(interstitial, "click", script.interstitialClick, where);
    ReadError(interstitial, "showError", script.interstitialShowError, where);
}

} // namespace

std::string_view ToString(AdShowOutcome outcome) {
    for (const auto& [value, name] : kOutcomes)
        if (value == outcome) return name;
    // Reached only by a value cast from outside the enum.
    return "succeed";
}

// The match is exact and case-sensitive: "fail" is found, "Fail" gives nullopt.
std::optional<AdShowOutcome> ParseAdShowOutcome(std::string_view text) {
    for (const auto& [value, name] : kOutcomes)
        if (name == text) return value;
    return std::nullopt;
}

std::optional<AdMediationScript> AdMediationScript::FromJsonText(std::string_view text, std::string& error) {
    // Text that does not parse becomes a JSON null, so the one object check covers it along with
    // valid JSON of another kind, such as an array.
    json document = Platform::Json::TryParse(text).value_or(json());
    if (!document.is_object()) {
        error = "ad mediation settings: not a JSON object";
        return std::nullopt;
    }
    // Filled in place; if a reader throws halfway, this partly changed copy is dropped. On success
    // error is not touched, so callers must judge by the result.
    AdMediationScript script;
    try {
        ReadText(document, "advertisingId", script.advertisingId, "");
        if (auto* video = Member(document, "rewardedVideo", json::value_t::object, "")) ReadVideo(*video, script);
        if (auto* inter = Member(document, "interstitial", json::value_t::object, "")) ReadInterstitial(*inter, script);
    } catch (const BadMember& bad) {
        error = std::string("ad mediation settings: ") + bad.what();
        return std::nullopt;
    }
    return script;
}

std::optional<AdMediationScript> AdMediationScript::LoadFile(const std::filesystem::path& file, std::string& error) {
    auto text = ReadTextFile(file);
    if (!text) {
        error = "ad mediation settings: cannot read " + file.string();
        return std::nullopt;
    }
    return FromJsonText(*text, error);
}

} // namespace Platform::Sdk
