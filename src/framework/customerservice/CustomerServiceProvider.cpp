/*
 * Picks and builds a customer service provider in two steps: the fixed registry turns a key into a
 * full type name, and a run-time table turns that name into a factory. TypeRegistration objects
 * fill the table and must be alive when Create is called, or their type is not found.
 */
#include "framework/customerservice/CustomerServiceProvider.h"

#include <algorithm>
#include <cctype>

#include "framework/exceptions/Exceptions.h"

namespace Ostrel::CustomerService {
namespace {

// Built on first use, so a registration made during static initialisation in another file finds it
// ready.
std::map<std::string, CustomerServiceProvider::Factory, std::less<>>& Types() {
    static std::map<std::string, CustomerServiceProvider::Factory, std::less<>> types;
    return types;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char matters: tolower is undefined for most negative values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::unique_ptr<CustomerServiceProvider> Make(const std::string& typeName, const Core::Config& config,
                                              const CustomerServiceProvider::InitOptions& options) {
    auto found = Types().find(typeName);
    if (found == Types().end())
        throw Exceptions::InvalidOperationException("Customer service provider type not found: " + typeName);
    return found->second(config, options);
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& CustomerServiceProvider::Registry() {
    static const std::vector<std::pair<std::string, std::string>> registry{
        {"apptentive", "Ostrel.CustomerService.CustomerServiceProvider+AppTentive"},
    };
    return registry;
}

std::unique_ptr<CustomerServiceProvider> CustomerServiceProvider::Create(const Core::Config& config,
                                                                         std::string_view provider,
                                                                         const InitOptions& options) {
    const auto& registry = Registry();
    // Keys match in any letter case: "AppTentive" becomes "apptentive". A match returns or throws
    // in Make and does not reach the default search.
    if (!provider.empty()) {
        const std::string key = Lower(provider);
        for (const auto& [entryKey, typeName] : registry)
            if (entryKey == key) return Make(typeName, config, options);
    }
    // Checking the table first skips types without a factory, where Make would throw.
    for (const auto& entry : registry)
        if (Types().contains(entry.second)) return Make(entry.second, config, options);
    throw Exceptions::NotImplementedException("Failed to detect customer service adaptor.");
}

CustomerServiceProvider::TypeRegistration::TypeRegistration(std::string fullTypeName, Factory factory)
    : name_(std::move(fullTypeName)) {
    // A second registration of the same name replaces the earlier factory.
    Types()[name_] = std::move(factory);
}

CustomerServiceProvider::TypeRegistration::~TypeRegistration() { Types().erase(name_); }

} // namespace Ostrel::CustomerService
