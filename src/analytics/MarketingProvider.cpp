/*
 * Picks a marketing provider from a table by key and, for Leanplum, configures and starts the SDK.
 * Construction registers the SDK handlers, and the start response comes back through one of them
 * to be raised as a signal. Handlers share a small locked record with the provider instead of
 * holding the provider itself, so they can outlive it. Login and attribute updates go straight to
 * the SDK.
 */
#include "analytics/MarketingProvider.h"

#include <array>
#include <functional>

#include "framework/core/AppInfo.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/text/CaseInsensitive.h"
#include "platform/sdk/LeanplumSdk.h"

namespace Ostrel::Marketing {
namespace {

using Factory = std::unique_ptr<MarketingProvider> (*)(const Core::Config&, const MarketingProvider::InitOptions&);

template <class T>
std::unique_ptr<MarketingProvider> Make(const Core::Config& config, const MarketingProvider::InitOptions& options) {
    return std::make_unique<T>(config, options);
}

struct Entry {
    const char* key;
    const char* typeName;
    Factory factory; // null: the provider is not in this build
};

// Keys must be lower case, because Create lowers the requested key and then compares exactly:
// "LeanPlum" finds "leanplum".
const std::array<Entry, 2> kProviders{{
    {"nullprovider", "Ostrel.Marketing.MarketingProvider+NullProvider", &Make<MarketingProvider::NullProvider>},
    {"leanplum", "Ostrel.Marketing.MarketingProvider+LeanPlumMarketing", &Make<MarketingProvider::LeanPlumMarketing>},
}};

} // namespace

std::unique_ptr<MarketingProvider> MarketingProvider::Create(const Core::Config& config, const std::string& provider,
                                                             const InitOptions& options) {
    if (!provider.empty()) {
        const std::string key = Text::CaseInsensitive::ToLower(provider);
        for (const auto& entry : kProviders) {
            if (key != entry.key) continue;
            // This throw sits outside the try block below, so it reaches the caller instead of
            // ending in the null provider.
            if (!entry.factory)
                throw Exceptions::NotSupportedException("Unable to initialize " + provider +
                                                        ". Plugin is probably not installed. No fallback.");
            // Leaving the loop on a failed construction leads to the same null provider as an
            // unknown key.
            try {
                return entry.factory(config, options);
            } catch (...) {
                // A provider that cannot be made leaves the app without marketing, not without a start.
                break;
            }
        }
    }
    return std::make_unique<NullProvider>(config, options);
}

void MarketingProvider::MarketingLogin(const std::string&) {}

void MarketingProvider::UpdateUserAttributes(const std::any&) {}

MarketingProvider::NullProvider::NullProvider(const Core::Config&, const InitOptions&) {}

MarketingProvider::LeanPlumMarketing::LeanPlumMarketing(const Core::Config& config, const InitOptions&)
    : AppID(config.LP_AppID), ProductionKey(config.LP_Production_Key), DevelopmentKey(config.LP_Development_Key) {
    using Platform::Sdk::LeanplumSdk;
    // Outside production the build version is appended: version 1.2 with build 345 is reported as
    // 1.2.345.
    const std::string version = config.IsProductionEnvironment
                                    ? Core::AppInfo::Version()
                                    : Core::AppInfo::Version() + "." + Core::AppInfo::BuildVersion();

    // Set before any handler is registered, since Deliver drops a notice while this pointer is
    // null.
    lifeline_->provider = this;
    LeanplumSdk::SelectAndroidPlatform();
    // The handler captures its own shared_ptr copy, not this, so the lock and pointer it checks
    // still exist after the provider is gone.
    LeanplumSdk::AddMessageDisplayedHandler([lifeline = lifeline_](const std::string& context) {
        Deliver(lifeline, [&](LeanPlumMarketing& self) { self.MessageDisplayedCallback(context); });
    });
    LeanplumSdk::SetAppVersion(version);
    LeanplumSdk::SelectSocketUtility();

    // All three settings are required in both modes, although each mode uses only one of the two
    // keys. Returning here leaves the object usable but the SDK unstarted, with no start signal
    // raised.
    if (AppID.empty() || DevelopmentKey.empty() || ProductionKey.empty()) return;

    if (config.IsProductionEnvironment) {
        LeanplumSdk::SetAppIdForProductionMode(AppID, ProductionKey);
    } else {
        LeanplumSdk::SetLogLevel(LeanplumSdk::LogLevel::Debug);
        LeanplumSdk::SetAppIdForDevelopmentMode(AppID, DevelopmentKey);
    }
    // Registered before Start so that a quick response cannot arrive without a handler.
    LeanplumSdk::AddStartResponseHandler([lifeline = lifeline_](bool success) {
        Deliver(lifeline, [&](LeanPlumMarketing& self) { self.Leanplum_Started(success); });
    });
    LeanplumSdk::Start();
}

// Clearing the pointer under the lock happens before the members and signals are destroyed, so a
// notice on another thread either finishes first or finds null.
MarketingProvider::LeanPlumMarketing::~LeanPlumMarketing() {
    std::lock_guard guard(lifeline_->lock);
    lifeline_->provider = nullptr;
}

// Holds the lock for the whole step, not just the null check. The mutex is recursive, so a step
// that causes another notice on the same thread does not deadlock.
template <class Step>
void MarketingProvider::LeanPlumMarketing::Deliver(const std::shared_ptr<Lifeline>& lifeline, Step step) {
    std::lock_guard guard(lifeline->lock);
    if (lifeline->provider) step(*lifeline->provider);
}

void MarketingProvider::LeanPlumMarketing::Leanplum_Started(bool success) {
    if (success) {
        if (OnSDKInitialized.HasSubscribers()) OnSDKInitialized.Raise();
    } else if (OnSDKInitializeFailed.HasSubscribers()) {
        OnSDKInitializeFailed.Raise("Initialization error.");
    }
}

// An empty id is ignored, leaving the SDK's current user as it is. The content update follows
// SetUserId so that it is requested for the new user.
void MarketingProvider::LeanPlumMarketing::MarketingLogin(const std::string& userid) {
    if (userid.empty()) return;
    Platform::Sdk::LeanplumSdk::SetUserId(userid);
    Platform::Sdk::LeanplumSdk::ForceContentUpdate();
}

void MarketingProvider::LeanPlumMarketing::UpdateUserAttributes(const std::any& data) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it needs
    // the exact type: even an SdkValueMap counts as no map. An empty AttributeMap is still sent as
    // an empty map.
    const auto* map = std::any_cast<AttributeMap>(&data);
    if (!map) {
        Platform::Sdk::LeanplumSdk::SetUserAttributes(std::nullopt);
        return;
    }
    Platform::Sdk::SdkValueMap attributes(map->begin(), map->end());
    Platform::Sdk::LeanplumSdk::SetUserAttributes(attributes);
}

void MarketingProvider::LeanPlumMarketing::MessageDisplayedCallback(const std::string&) {}

void MarketingProvider::LeanPlumMarketing::MessageDismissedCallback(const std::string&) {}

void MarketingProvider::LeanPlumMarketing::MessageActionCallback(const std::string&, const std::string&) {}

} // namespace Ostrel::Marketing
