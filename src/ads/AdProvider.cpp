/*
 * Turns a provider key into a provider object in two look-ups: the fixed registry maps the key to
 * a type name, and a mutex-guarded table maps the type name to a factory. Registering or removing
 * a type changes only the second table, so a key can be known while its provider cannot be made.
 * The convenience overloads at the end fill in arguments and call the virtual ones of the concrete
 * provider.
 */
#include "ads/AdProvider.h"

#include <mutex>

#include "ads/IronSourceAdProvider.h"
#include "ads/NullAdProvider.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/text/CaseInsensitive.h"

namespace Ostrel::Ads {
namespace {

struct ProviderTypes {
    std::mutex lock;
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, AdProvider::Factory, std::less<>> factories{
        {AdProvider::IronSourceAdProvider::TypeName,
         [](const Core::Config& config, AdProvider::InitOptionsPtr options) -> std::unique_ptr<AdProvider> {
             return std::make_unique<AdProvider::IronSourceAdProvider>(config, std::move(options));
         }},
        {AdProvider::NullAdProvider::TypeName,
         [](const Core::Config& config, AdProvider::InitOptionsPtr options) -> std::unique_ptr<AdProvider> {
             return std::make_unique<AdProvider::NullAdProvider>(config, std::move(options));
         }},
    };
};

ProviderTypes& Types() {
    static ProviderTypes types;
    return types;
}

// Returns a copy, so the factory runs after the lock is released; one that registers types itself
// would otherwise deadlock on the mutex.
std::optional<AdProvider::Factory> FindFactory(std::string_view typeName) {
    auto& types = Types();
    std::lock_guard guard(types.lock);
    auto it = types.factories.find(typeName);
    if (it == types.factories.end()) return std::nullopt;
    return it->second;
}

} // namespace

const Core::OrderedMap<std::string, std::string>& AdProvider::providers() {
    static const Core::OrderedMap<std::string, std::string> registry{
        {"admob", "Ostrel.Ads.AdProvider+AdMob"},
        {"ironsource", "Ostrel.Ads.AdProvider+IronSourceAdProvider"},
        {"null", "Ostrel.Ads.AdProvider+NullAdProvider"},
        {"spotx", "Ostrel.Ads.AdProvider+SpotXAdProvider"},
    };
    return registry;
}

std::unique_ptr<AdProvider> AdProvider::Create(const Core::Config& config, std::string_view provider,
                                               InitOptionsPtr options) {
    if (!provider.empty()) {
        // "AdMob" is lowered to "admob" and found, but with only the two built-in factories its
        // type has none, so the call throws rather than falling back to another provider.
        if (const std::string* typeName = providers().Find(Text::CaseInsensitive::ToLower(provider))) {
            if (auto factory = FindFactory(*typeName)) return (*factory)(config, std::move(options));
            throw Exceptions::NotSupportedException("Unable to initialize " + std::string(provider) +
                                                    " ad provider. Plugin is probably not installed");
        }
    }
    // Registry order decides: with the built-in factories, an empty key passes over "admob" and
    // takes "ironsource".
    for (const auto& [key, typeName] : providers())
        if (auto factory = FindFactory(typeName)) return (*factory)(config, std::move(options));
    throw Exceptions::NotImplementedException("AdProvider - Failed to detect appropriate adaptor: " +
                                              std::string(provider));
}

void AdProvider::RegisterProviderType(std::string typeName, Factory factory) {
    auto& types = Types();
    std::lock_guard guard(types.lock);
    types.factories.insert_or_assign(std::move(typeName), std::move(factory));
}

void AdProvider::UnregisterProviderType(std::string_view typeName) {
    auto& types = Types();
    std::lock_guard guard(types.lock);
    // An unknown name is ignored.
    if (auto it = types.factories.find(typeName); it != types.factories.end()) types.factories.erase(it);
}

bool AdProvider::ProviderTypeExists(std::string_view typeName) { return FindFactory(typeName).has_value(); }

RewardedVideoLoadResultPtr AdProvider::LoadRewardedVideo(
    RewardedVideoLoadRequestPtr loadRequest, const std::optional<std::map<std::string, std::string>>& parameters) {
    // The caller's own request object is changed. An empty parameter map still gives it an
    // AdLoadInfo, with no Extras; a null request goes on to the provider untouched.
    if (parameters && loadRequest && !loadRequest->LoadInfo) {
        AdLoadInfo info;
        for (const auto& [key, value] : *parameters) info.Extras[key] = value;
        loadRequest->LoadInfo = std::move(info);
    }
    return LoadRewardedVideo(std::move(loadRequest));
}

AdBannerViewPtr AdProvider::CreateBannerView(const std::string& placementId, AdPosition position,
                                             std::optional<AdLoadInfo> loadInfo) {
    return CreateBannerView(placementId, 0, 0, position, std::move(loadInfo));
}

} // namespace Ostrel::Ads
