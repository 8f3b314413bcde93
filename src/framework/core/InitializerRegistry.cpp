#include "framework/core/InitializerRegistry.h"

#include <map>
#include <mutex>

namespace Ostrel::Core {
namespace {

struct Table {
    std::mutex mutex; // registrations may come from static initialisers of any translation unit
    std::map<std::string, InitializerRegistry::Initializer, std::less<>> entries;
};

// Made on first use, so registrations from other files' static initialisers find it ready.
Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

void InitializerRegistry::Register(std::string fullTypeName, Initializer initialize) {
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    t.entries[std::move(fullTypeName)] = std::move(initialize);
}

void InitializerRegistry::Unregister(std::string_view fullTypeName) {
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    if (auto it = t.entries.find(fullTypeName); it != t.entries.end()) t.entries.erase(it);
}

std::optional<InitializerRegistry::Initializer> InitializerRegistry::Find(std::string_view fullTypeName) {
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(fullTypeName);
    if (it == t.entries.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> InitializerRegistry::Names() {
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> names;
    for (auto& [name, init] : t.entries) names.push_back(name);
    return names;
}

} // namespace Ostrel::Core
