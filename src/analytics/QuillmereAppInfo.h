#pragma once
// What the publisher's analytics library is started with. Plain values.
#include <optional>
#include <string>

namespace Ostrel::Plugins {

struct QuillmereAppInfo {
    // Throws ArgumentException "gameId is null", "appId is null" or "token is null" (tested in
    // that order) when one of them is absent.
    QuillmereAppInfo(std::optional<std::string> gameId, std::optional<std::string> appId,
                     std::optional<std::string> token, std::optional<std::string> userId);

    std::string gameId;
    std::string appId;
    std::string token;
    std::optional<std::string> userId;
};

struct QuillmereAnalyticsDebugSettings {
    bool debugMode = false;
};

} // namespace Ostrel::Plugins
