#include "app/AppConfigReads.h"

#if __has_include("app/config/CasinoConfig.h")
#include "app/config/CasinoConfig.h"
#define KESTRO_HAS_CASINO_CONFIG 1
#else
#include "framework/logging/OstrelLogger.h"
namespace Assets::Scripts::Config {
class CasinoConfig {};
} // namespace Assets::Scripts::Config
#endif

namespace Morrowgate::KestroCasino {

using Assets::Scripts::Config::CasinoConfig;

#ifdef KESTRO_HAS_CASINO_CONFIG
std::shared_ptr<const CasinoConfig> BuildCasinoConfig(const Ostrel::GameHub::GameService::ConfigAPI& fetched) {
    return std::make_shared<const CasinoConfig>(&fetched);
}

std::optional<CacheSetupValues> CacheSetupOf(const CasinoConfig* config) {
    if (!config || !config->cache) return std::nullopt;
    const auto& cache = *config->cache;
    return CacheSetupValues{cache.MinVersion, cache.NewSessionThreshold, cache.LastCacheClearInt};
}
#else
std::shared_ptr<const CasinoConfig> BuildCasinoConfig(const Ostrel::GameHub::GameService::ConfigAPI&) {
    Ostrel::Logging::OstrelLogger::Error("App - the configuration groups are not part of this build");
    return std::make_shared<const CasinoConfig>();
}

std::optional<CacheSetupValues> CacheSetupOf(const CasinoConfig*) { return std::nullopt; }
#endif

} // namespace Morrowgate::KestroCasino
