/*
 * Supplies the application object with factories for its advert and marketing providers. Each
 * factory creates the real provider and wraps it in an adapter that implements the handle
 * interface the application knows, so the application needs no knowledge of the concrete types.
 * The adapter owns its provider and forwards calls to it. RegisterAppProviders has to run before
 * the application asks for a provider through these factories.
 */
#include "main/AppProviders.h"

#include "ads/AdProvider.h"
#include "analytics/MarketingProvider.h"
#include "app/AppLinks.h"
#include "framework/core/Delegate.h"
#include "framework/logging/OstrelLogger.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::AdvertProviderHandle;
using Morrowgate::KestroCasino::AppProviderFactories;
using Morrowgate::KestroCasino::MarketingProviderHandle;

class AdvertProvider final : public AdvertProviderHandle {
public:
    explicit AdvertProvider(std::unique_ptr<Ostrel::Ads::AdProvider> provider) : provider_(std::move(provider)) {}
    std::string Name() const override { return provider_->ToString(); }

private:
    std::unique_ptr<Ostrel::Ads::AdProvider> provider_;
};

// Besides forwarding, this adapter keeps at most one message listener subscribed to the provider's
// event, and subscribed_ holds the delegate for as long as it is attached.
class MarketingProvider final : public MarketingProviderHandle {
public:
    explicit MarketingProvider(std::unique_ptr<Ostrel::Marketing::MarketingProvider> provider)
        : provider_(std::move(provider)) {}
    // Runs while provider_ is still alive, since members are destroyed after the destructor body,
    // so the delegate can still be removed from its event.
    ~MarketingProvider() override { SetMessageDisplayedListener(nullptr); }

    std::string Name() const override {
        return dynamic_cast<const Ostrel::Marketing::MarketingProvider::LeanPlumMarketing*>(provider_.get())
                   ? "Ostrel.Marketing.MarketingProvider+LeanPlumMarketing"
                   : "Ostrel.Marketing.MarketingProvider+NullProvider";
    }

    void SetMessageDisplayedListener(Listener listener) override {
        // The old delegate goes first, so setting listener B after A leaves only B attached. A
        // null listener stops after the removal, which is how the destructor unsubscribes.
        if (subscribed_) provider_->OnMessageDisplayed.Remove(subscribed_);
        subscribed_ = nullptr;
        if (!listener) return;
        subscribed_ = Ostrel::Core::Delegate<void()>(std::move(listener));
        provider_->OnMessageDisplayed.Add(subscribed_);
    }

    void MarketingLogin(const std::string& userId) override { provider_->MarketingLogin(userId); }

    void UpdateUserAttributes(const std::map<std::string, std::string>& attributes) override {
        Ostrel::Marketing::MarketingProvider::AttributeMap map;
        for (const auto& [key, value] : attributes) map.Set(key, Platform::Sdk::SdkValue(value));
        // std::any keeps the exact type, so the receiver has to unwrap an AttributeMap and not a
        // std::map.
        provider_->UpdateUserAttributes(std::any(map));
    }

private:
    std::unique_ptr<Ostrel::Marketing::MarketingProvider> provider_;
    Ostrel::Core::Delegate<void()> subscribed_;
};

} // namespace

void RegisterAppProviders() {
    AppProviderFactories factories;
    factories.makeAdProvider = [](const Ostrel::Core::Config& config,
                                  const std::string& key) -> std::shared_ptr<AdvertProviderHandle> {
        // A std::exception from creation is logged and turned into a null handle, so callers of
        // the factory must be ready for null. The marketing factory follows the same rule.
        try {
            return std::make_shared<AdvertProvider>(Ostrel::Ads::AdProvider::Create(config, key, nullptr));
        } catch (const std::exception& e) {
            Ostrel::Logging::OstrelLogger::Error("App - no advert provider: " + std::string(e.what()));
            return nullptr;
        }
    };
    factories.makeMarketingProvider = [](const Ostrel::Core::Config& config,
                                         const std::string& key) -> std::shared_ptr<MarketingProviderHandle> {
        try {
            return std::make_shared<MarketingProvider>(Ostrel::Marketing::MarketingProvider::Create(config, key));
        } catch (const std::exception& e) {
            Ostrel::Logging::OstrelLogger::Error("App - no marketing provider: " + std::string(e.what()));
            return nullptr;
        }
    };
    AppProviderFactories::Set(std::move(factories));
}

} // namespace Kestro
