/*
 * Turns JSON settings into a script by starting from the defaults and overriding only the members
 * that are present. The readers throw BadMember at the first unfit value, and FromJsonText catches
 * it and returns its text as the reason. The script is filled locally, so a failure never hands
 * out a half-read one. LoadFile only adds reading the file.
 */
#include "platform/sdk/FacebookSdkScript.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json/OutsideJson.h"

#include "platform/storage/TextFile.h"

namespace Platform::Sdk {
namespace {

using nlohmann::json;

// Both name conversions use this one table, so a new outcome needs a row here to be written and
// parsed.
constexpr std::array<std::pair<FacebookLoginOutcome, std::string_view>, 3> kOutcomes{{
    {FacebookLoginOutcome::Success, "success"},
    {FacebookLoginOutcome::Cancelled, "cancelled"},
    {FacebookLoginOutcome::Failed, "failed"},
}};

// Internal to the parser: it carries the reason out of nested readers and does not leave
// FromJsonText.
struct BadMember : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An absent member gives null and so keeps the default, while a present one of another kind
// throws. The prefix makes the message name the nested member, as in "login.userId has the wrong
// kind of value".
const json* Member(const json& object, const char* name, json::value_t kind, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) return nullptr;
    // The parser stores a non-negative integer such as 5 under a separate unsigned kind, so
    // comparing kinds alone would refuse ordinary counts.
    bool fits = it->type() == kind || (kind == json::value_t::number_integer && it->is_number_integer());
    if (!fits) throw BadMember(where + name + " has the wrong kind of value");
    return &*it;
}

void ReadText(const json& object, const char* name, std::string& out, const std::string& where = {}) {
    if (auto* value = Member(object, name, json::value_t::string, where)) out = value->get<std::string>();
}

void ReadBool(const json& object, const char* name, bool& out) {
    if (auto* value = Member(object, name, json::value_t::boolean, {})) out = value->get<bool>();
}

void ReadLogin(const json& login, FacebookSdkScript& script) {
    const std::string where = "login.";
    if (auto* value = Member(login, "result", json::value_t::string, where)) {
        auto outcome = ParseFacebookLoginOutcome(value->get<std::string>());
        if (!outcome) throw BadMember("login.result must be success, cancelled or failed");
        script.login = *outcome;
    }
    ReadText(login, "accessToken", script.accessToken, where);
    ReadText(login, "userId", script.userId, where);
    ReadText(login, "error", script.loginError, where);
    if (auto* value = Member(login, "expiresAt", json::value_t::number_integer, where)) {
        // The last second of year 9999, or the system clock's last whole second when earlier: the
        // expiry becomes a clock time.
        constexpr long long kLastSecond = std::min<long long>(
            253402300799LL,
            std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::time_point::max()).time_since_epoch().count());
        auto seconds = value->get<long long>();
        // Checked before the conversion, which multiplies into clock ticks and could overflow. On
        // a 64-bit nanosecond clock the limit is 9223372036; a coarser clock can reach the year
        // 9999 limit.
        if (seconds < 0 || seconds > kLastSecond) throw BadMember("login.expiresAt is out of range");
        script.expiresAt = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    }
}

} // namespace

std::string_view ToString(FacebookLoginOutcome outcome) {
    for (const auto& [value, name] : kOutcomes)
        if (value == outcome) return name;
    // Reached only by a value outside the table, such as a cast integer.
    return "success";
}

std::optional<FacebookLoginOutcome> ParseFacebookLoginOutcome(std::string_view text) {
    for (const auto& [value, name] : kOutcomes)
        if (name == text) return value;
    // Names must match exactly, so "Success" is not accepted.
    return std::nullopt;
}

std::optional<FacebookSdkScript> FacebookSdkScript::FromJsonText(std::string_view text, std::string& error) {
    // Text that does not parse becomes a null value, so it ends in the same error as valid JSON
    // that is no object.
    json root = Platform::Json::TryParse(text).value_or(json());
    if (!root.is_object()) {
        error = "the social SDK settings are not a JSON object";
        return std::nullopt;
    }
    FacebookSdkScript script;
    try {
        ReadBool(root, "initializes", script.initializes);
        if (auto it = root.find("initFrames"); it != root.end()) {
            // The range is tested on the wide type before narrowing to int, so a huge number is
            // refused instead of wrapping into a plausible count.
            if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 100000)
                throw BadMember("initFrames must be a count of frames");
            script.initFrames = static_cast<int>(it->get<long long>());
        }
        ReadBool(root, "loggedInAtStart", script.loggedInAtStart);
        if (auto* login = Member(root, "login", json::value_t::object, {})) ReadLogin(*login, script);
        if (auto it = root.find("logoutPolls"); it != root.end()) {
            // Null and absence differ here: null means the log-out never completes, while a
            // missing member keeps the default of 0. Member accepts a single kind, so this one is
            // checked by hand.
            if (it->is_null()) {
                script.logoutPolls.reset();
            } else if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 1000000) {
                script.logoutPolls = static_cast<int>(it->get<long long>());
            } else {
                throw BadMember("logoutPolls must be a count of polls or null");
            }
        }
        ReadText(root, "graphAddress", script.graphAddress);
    } catch (const BadMember& bad) {
        error = bad.what();
        return std::nullopt;
    }
    return script;
}

std::optional<FacebookSdkScript> FacebookSdkScript::LoadFile(const std::filesystem::path& file, std::string& error) {
    auto text = ReadTextFile(file);
    if (!text) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return FromJsonText(*text, error);
}

} // namespace Platform::Sdk
