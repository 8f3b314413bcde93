#pragma once
// The few server configuration values the application object acts on, read from CasinoConfig
// in one place. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "server/api/ConfigAPI.h"

namespace Assets::Scripts::Config {
class CasinoConfig;
}

namespace Morrowgate::KestroCasino {

// Of the "cache_setup" group.
struct CacheSetupValues {
    int32_t MinVersion = 0;
    int32_t NewSessionThreshold = 0;
    int32_t LastCacheClearInt = 0;
};

std::shared_ptr<const Assets::Scripts::Config::CasinoConfig> BuildCasinoConfig(
    const Ostrel::GameHub::GameService::ConfigAPI& fetched);
// None without a configuration or without its "cache_setup" group.
std::optional<CacheSetupValues> CacheSetupOf(const Assets::Scripts::Config::CasinoConfig* config);

} // namespace Morrowgate::KestroCasino
