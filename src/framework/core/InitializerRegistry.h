#pragma once
// Start-up initialisers found by their full type name ("Ostrel.Plugins.AdjustInit"), standing in
// for a look-up of types by name. A type joins by itself, from its own source file:
//
//     static const Ostrel::Core::InitializerRegistration<AdjustInit> joined{"Ostrel.Plugins.AdjustInit"};
//
// which registers the type's static Initialize(const Config&). Registration happens while the
// program starts (static initialisation); look-ups run on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Config.h"

namespace Ostrel::Core {

class InitializerRegistry {
public:
    using Initializer = std::function<void(const Config&)>;

    InitializerRegistry() = delete;

    // A second registration under the same name replaces the first.
    static void Register(std::string fullTypeName, Initializer initialize);
    static void Unregister(std::string_view fullTypeName);
    // The registered initialiser, or none when no type of that name joined.
    static std::optional<Initializer> Find(std::string_view fullTypeName);
    static std::vector<std::string> Names();
};

template <class T>
class InitializerRegistration {
public:
    explicit InitializerRegistration(std::string fullTypeName) : name_(std::move(fullTypeName)) {
        InitializerRegistry::Register(name_, [](const Config& config) { T::Initialize(config); });
    }
    ~InitializerRegistration() { InitializerRegistry::Unregister(name_); }
    InitializerRegistration(const InitializerRegistration&) = delete;
    InitializerRegistration& operator=(const InitializerRegistration&) = delete;

private:
    std::string name_;
};

} // namespace Ostrel::Core
