/*
 * Converts log levels to and from their names through one table.
 */
#include "framework/core/PlatformConfig.h"

#include <array>

namespace Ostrel::Core {
namespace {

// The position is the enum's numeric value in both directions, so the order must follow the
// enumerators: "Info" at index 2 stands for value 2.
constexpr std::array<std::string_view, 7> kLevelNames{"Verbose", "Debug", "Info", "Warn",
                                                       "Error", "Assert", "Suppress"};

} // namespace

std::string_view ToString(AdjustLogLevel level) { return kLevelNames[static_cast<size_t>(level)]; }

std::optional<AdjustLogLevel> ParseAdjustLogLevel(std::string_view name) {
    for (size_t i = 0; i < kLevelNames.size(); ++i)
        if (kLevelNames[i] == name) return static_cast<AdjustLogLevel>(i);
    return std::nullopt;
}

} // namespace Ostrel::Core
