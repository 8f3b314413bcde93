#pragma once
// The marketing provider: a small layer over a marketing automation service, chosen once by key,
// through which the app logs the signed-in user into the service and sends user attributes.
// "leanplum" drives the marketing SDK; any other key gets the provider that does nothing.
// Main thread only; the SDK's notices call the hooks on the thread that delivers them, and a
// provider being destroyed waits for a notice that is running.
#include <any>
#include <memory>
#include <mutex>
#include <string>

#include "framework/core/Config.h"
#include "framework/core/OrderedMap.h"
#include "framework/core/Signal.h"
#include "platform/sdk/SdkValue.h"

namespace Ostrel::Marketing {

class MarketingProvider {
public:
    // Options of the factory; the app passes none.
    struct InitOptions {};

    // User attributes as the app passes them: text to any value, in the order given.
    using AttributeMap = Ostrel::Core::OrderedMap<std::string, Platform::Sdk::SdkValue>;

    class LeanPlumMarketing;
    class NullProvider;

    // The provider for the key (compared without regard to case); the null provider for an empty
    // or unknown key, or when the chosen provider cannot be constructed. Throws
    // NotSupportedException "Unable to initialize {key}. Plugin is probably not installed. No
    // fallback." for a known key whose provider is not in this build.
    static std::unique_ptr<MarketingProvider> Create(const Ostrel::Core::Config& config, const std::string& provider,
                                                     const InitOptions& options = {});

    virtual ~MarketingProvider() = default;
    MarketingProvider(const MarketingProvider&) = delete;
    MarketingProvider& operator=(const MarketingProvider&) = delete;

    virtual void MarketingLogin(const std::string& userid);
    // Data of type AttributeMap is passed on as the attribute map; anything else as no map.
    virtual void UpdateUserAttributes(const std::any& data);

    Ostrel::Core::Signal<> OnMessageDisplayed;
    Ostrel::Core::Signal<> OnSDKInitialized;
    Ostrel::Core::Signal<const std::string&> OnSDKInitializeFailed;

protected:
    MarketingProvider() = default;
};

class MarketingProvider::NullProvider : public MarketingProvider {
public:
    NullProvider(const Ostrel::Core::Config& config, const InitOptions& options);
};

// Settings come from the configuration asset; a provider missing any of them is made but the
// SDK is not started.
class MarketingProvider::LeanPlumMarketing : public MarketingProvider {
public:
    LeanPlumMarketing(const Ostrel::Core::Config& config, const InitOptions& options);

    std::string AppID;
    std::string ProductionKey;
    std::string DevelopmentKey;

    void MarketingLogin(const std::string& userid) override;
    void UpdateUserAttributes(const std::any& data) override;

    // The SDK's start notice.
    void Leanplum_Started(bool success);
    // The SDK's in-app message notices; they do nothing.
    void MessageDisplayedCallback(const std::string& context);
    void MessageDismissedCallback(const std::string& context);
    void MessageActionCallback(const std::string& name, const std::string& context);

    ~LeanPlumMarketing() override;

private:
    // What the SDK's handlers hold: the provider while it lives. A notice runs under the lock,
    // so the destructor waits for one in flight and every later notice finds no provider.
    struct Lifeline {
        std::recursive_mutex lock;
        LeanPlumMarketing* provider = nullptr;
    };
    template <class Step>
    static void Deliver(const std::shared_ptr<Lifeline>& lifeline, Step step);

    std::shared_ptr<Lifeline> lifeline_ = std::make_shared<Lifeline>();
};

} // namespace Ostrel::Marketing
