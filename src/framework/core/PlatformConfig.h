#pragma once
// The per-platform block of outside-service settings inside the configuration asset.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ostrel::Core {

// The attribution service's log levels.
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

std::string_view ToString(AdjustLogLevel level);
std::optional<AdjustLogLevel> ParseAdjustLogLevel(std::string_view name);

struct PlatformConfig {
    std::string AdjustAppToken;
    bool AdjustEnableEventBuffering = false;
    bool AdjustIsSandbox = false;
    Ostrel::Core::AdjustLogLevel AdjustLogLevel = Ostrel::Core::AdjustLogLevel::Info;
    std::string AdjustRevenueTrackingEvent;
    // The attribution app secret, in five numeric parts.
    std::int64_t secretId = 0;
    std::int64_t info1 = 0;
    std::int64_t info2 = 0;
    std::int64_t info3 = 0;
    std::int64_t info4 = 0;
    std::string QMAGameId = "0";
    std::string QMAAppId = "0";
    std::string QMAToken = "0";
    std::string QMAUserId;
    std::string IronSourceID;
    std::string EngineAnalyticsProjectID;
};

} // namespace Ostrel::Core
