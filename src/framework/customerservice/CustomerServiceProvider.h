#pragma once
// The customer-service provider factory: provider keys name provider types, and Create makes
// the one asked for, or else the first registered one. The app registers the key "apptentive"
// but carries no such type, so in this build Create always fails. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/Config.h"

namespace Ostrel::CustomerService {

class CustomerServiceProvider {
public:
    struct InitOptions {};

    using Factory = std::function<std::unique_ptr<CustomerServiceProvider>(const Core::Config&, const InitOptions&)>;

    // Lower-case provider key and the full name of the type that serves it, in registry order.
    static const std::vector<std::pair<std::string, std::string>>& Registry();

    // A provider key whose type does not exist fails with InvalidOperationException; without a
    // matching key, the first registered type that exists is made, and when none exists Create
    // fails with NotImplementedException "Failed to detect customer service adaptor.".
    static std::unique_ptr<CustomerServiceProvider> Create(const Core::Config& config, std::string_view provider,
                                                           const InitOptions& options);

    // Makes a provider type known by its full name; the returned registration removes it again.
    class TypeRegistration {
    public:
        TypeRegistration(std::string fullTypeName, Factory factory);
        ~TypeRegistration();
        TypeRegistration(const TypeRegistration&) = delete;
        TypeRegistration& operator=(const TypeRegistration&) = delete;

    private:
        std::string name_;
    };

    virtual ~CustomerServiceProvider() = default;
    virtual bool SupportsFeedbackDialog() = 0;
    virtual bool SupportsRatingsDialog() = 0;
    virtual void ShowFeedbackDialog(const std::map<std::string, std::string>& data) = 0;
    virtual void ShowRatingsDialog() = 0;
    virtual void SendEvent(std::string_view eventName) = 0;
};

} // namespace Ostrel::CustomerService
