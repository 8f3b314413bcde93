/*
 * Builds the configuration object from the fetched groups and reads the cache values out of it.
 */
#include "app/AppConfigReads.h"

#include "app/config/CasinoConfig.h"

namespace Morrowgate::KestroCasino {

using Assets::Scripts::Config::CasinoConfig;

std::shared_ptr<const CasinoConfig> BuildCasinoConfig(const Ostrel::GameHub::GameService::ConfigAPI& fetched) {
    return std::make_shared<const CasinoConfig>(&fetched);
}

std::optional<CacheSetupValues> CacheSetupOf(const CasinoConfig* config) {
    if (!config || !config->cache) return std::nullopt;
    const auto& cache = *config->cache;
    // Returned as copies, so a caller can keep using them after the configuration is replaced.
    return CacheSetupValues{cache.MinVersion, cache.NewSessionThreshold, cache.LastCacheClearInt};
}

} // namespace Morrowgate::KestroCasino
