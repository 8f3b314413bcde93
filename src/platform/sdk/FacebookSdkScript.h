#pragma once
// How the social network's SDK stand-in behaves. Set by tests, by the script driver, or read from
// a JSON settings file. Plain value.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Sdk {

enum class FacebookLoginOutcome { Success, Cancelled, Failed };

std::string_view ToString(FacebookLoginOutcome outcome);
std::optional<FacebookLoginOutcome> ParseFacebookLoginOutcome(std::string_view text);

struct FacebookSdkScript {
    bool initializes = true;
    // Frames the initialisation takes, as the real SDK answers later; 0: it answers at once.
    int initFrames = 0;
    // A user already logged in when the SDK starts (the app's earlier session).
    bool loggedInAtStart = false;

    FacebookLoginOutcome login = FacebookLoginOutcome::Success;
    std::string accessToken = "headless-access-token";
    std::string userId = "10000000000001";
    std::chrono::system_clock::time_point expiresAt =
        std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)); // 2027-01-01
    std::string loginError = "User login failed";

    // Polls of the logged-in state that still report the user after a log-out; none: never
    // logged out.
    std::optional<int> logoutPolls = 0;

    // The graph's base address ("http://127.0.0.1:8780/graph"); empty: queries fail.
    std::string graphAddress;

    bool operator==(const FacebookSdkScript&) const = default;

    // The defaults overridden by a JSON object:
    //   {"initializes": true, "initFrames": 0, "loggedInAtStart": false,
    //    "login": {"result": "success" | "cancelled" | "failed", "accessToken": "...",
    //              "userId": "...", "expiresAt": <seconds since 1970 UTC, at most the clock holds>,
    //              "error": "..."},
    //    "logoutPolls": 0 | null, "graphAddress": "http://..."}
    // Unknown members are ignored. Text that is no JSON object, or a member of the wrong kind,
    // gives nullopt and the reason.
    static std::optional<FacebookSdkScript> FromJsonText(std::string_view text, std::string& error);
    static std::optional<FacebookSdkScript> LoadFile(const std::filesystem::path& file, std::string& error);
};

} // namespace Platform::Sdk
