/*
 * Checks how CustomerServiceProvider::Create chooses the class it makes and how it fails when that
 * class is not registered. The registry pairs a key with a type name, and a TypeRegistration
 * supplies the factory for that name while the handle lives. Registrations outlive no test here,
 * because each handle is a local; the failure cases rely on that.
 */
#include "framework/customerservice/CustomerServiceProvider.h"

#include <gtest/gtest.h>

#include "framework/exceptions/Exceptions.h"

namespace Ostrel::CustomerService {
namespace {

constexpr const char* kAppTentiveType = "Ostrel.CustomerService.CustomerServiceProvider+AppTentive";

// A provider that remembers the configuration it was made with.
class ProbeProvider : public CustomerServiceProvider {
public:
    explicit ProbeProvider(std::string madeFor) : madeFor(std::move(madeFor)) {}
    bool SupportsFeedbackDialog() override { return true; }
    bool SupportsRatingsDialog() override { return false; }
    void ShowFeedbackDialog(const std::map<std::string, std::string>&) override {}
    void ShowRatingsDialog() override {}
    void SendEvent(std::string_view) override {}
    std::string madeFor;
};

CustomerServiceProvider::Factory ProbeFactory() {
    return [](const Core::Config& config, const CustomerServiceProvider::InitOptions&) {
        return std::make_unique<ProbeProvider>(config.Configuration);
    };
}

TEST(CustomerServiceProviderTest, TheRegistryHoldsOnlyAppTentive) {
    const auto& registry = CustomerServiceProvider::Registry();
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0].first, "apptentive");
    EXPECT_EQ(registry[0].second, kAppTentiveType);
}

TEST(CustomerServiceProviderTest, EveryCreateFailsWhileTheRegisteredTypeIsMissing) {
    // A key that matches in either case leads to a type with no factory, which raises a different
    // exception from the fallback's below.
    for (const char* provider : {"apptentive", "AppTentive"})
        EXPECT_THROW(CustomerServiceProvider::Create({}, provider, {}), Exceptions::InvalidOperationException)
            << provider;
    // Without a provider that names a key, the fallback finds no adaptor.
    for (const char* provider : {"", "zendesk"}) {
        try {
            CustomerServiceProvider::Create({}, provider, {});
            // Reached only if Create returns; without it a missing exception would pass unnoticed.
            ADD_FAILURE() << provider;
        } catch (const Exceptions::NotImplementedException& e) {
            EXPECT_STREQ(e.what(), "Failed to detect customer service adaptor.") << provider;
        }
    }
}

TEST(CustomerServiceProviderTest, MakesTheRegisteredTypeByKeyOrAsTheFallback) {
    CustomerServiceProvider::TypeRegistration joined(kAppTentiveType, ProbeFactory());
    Core::Config config;
    config.Configuration = "qa";
    // The empty and unknown names reach the probe through the fallback, the other two through the
    // key, whatever its case.
    for (const char* provider : {"", "apptentive", "APPTENTIVE", "zendesk"}) {
        auto made = CustomerServiceProvider::Create(config, provider, {});
        auto* probe = dynamic_cast<ProbeProvider*>(made.get());
        // Stops the test before a null probe is dereferenced below.
        ASSERT_NE(probe, nullptr) << provider;
        EXPECT_EQ(probe->madeFor, "qa");
    }
}

TEST(CustomerServiceProviderTest, ARegistrationEndsWithItsHandle) {
    { CustomerServiceProvider::TypeRegistration joined(kAppTentiveType, ProbeFactory()); }
    // The inner block has already destroyed the handle, so the key matches but its type is missing
    // again.
    EXPECT_THROW(CustomerServiceProvider::Create({}, "apptentive", {}), Exceptions::InvalidOperationException);
}

} // namespace
} // namespace Ostrel::CustomerService
