#pragma once
// How the headless mediation SDK behaves: when a rewarded video becomes available (after a delay,
// or never), whether an interstitial load succeeds or fails with a code, and how each show ends.
// Set by tests, by the script driver, or read from a JSON settings file. Plain value.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/AdMediation.h"

namespace Platform::Sdk {

enum class AdShowOutcome {
    Succeed,          // opened, rewarded (videos) or show succeeded (interstitials), closed
    Fail,             // show failed with the show error
    CloseEarly,       // opened, closed, no reward
    RewardAfterClose, // videos: opened, closed, then rewarded; interstitials: as Succeed
};

std::string_view ToString(AdShowOutcome outcome);
std::optional<AdShowOutcome> ParseAdShowOutcome(std::string_view text);

struct AdMediationScript {
    std::string advertisingId = "5d2b8e0c-7a41-4c9f-b3e6-0f18a2c4d907";

    // A video is available this long after start-up and after each show; none: never.
    std::optional<double> videoAvailableAfterSeconds = 0.0;
    AdShowOutcome videoShow = AdShowOutcome::Succeed;
    bool videoClick = false; // a click notice during each show
    std::string rewardName = "Virtual Item";
    int rewardAmount = 1;
    AdMediationError videoShowError{520, "Show Fail - internal error"};

    bool interstitialLoads = true; // false: every load fails with interstitialLoadError
    double interstitialLoadSeconds = 0;
    AdMediationError interstitialLoadError{509, "No ads to show"};
    AdShowOutcome interstitialShow = AdShowOutcome::Succeed;
    bool interstitialClick = false;
    AdMediationError interstitialShowError{520, "Show Fail - internal error"};

    bool operator==(const AdMediationScript&) const = default;

    // The defaults overridden by a JSON object:
    //   {"advertisingId": "...",
    //    "rewardedVideo": {"availableAfterSeconds": 2 | null, "show": "succeed" | "fail" |
    //                      "close-early" | "reward-after-close", "click": false,
    //                      "reward": {"name": "Credits", "amount": 100},
    //                      "showError": {"code": 520, "description": "..."}},
    //    "interstitial": {"load": "ready" | "fail", "loadSeconds": 1,
    //                     "loadError": {"code": 509, "description": "No fill"},
    //                     "show": "succeed" | "fail" | "close-early", "click": false,
    //                     "showError": {...}}}
    // Unknown members are ignored. Text that is no JSON object, or a member of the wrong kind or
    // value, gives nullopt and the reason.
    static std::optional<AdMediationScript> FromJsonText(std::string_view text, std::string& error);
    // The same from a file; a missing or unreadable file gives nullopt and the reason.
    static std::optional<AdMediationScript> LoadFile(const std::filesystem::path& file, std::string& error);
};

} // namespace Platform::Sdk
