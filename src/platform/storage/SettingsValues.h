#pragma once
// The typed value map shared by the local-settings stores. Not locked; its owner locks.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

class SettingsValues {
public:
    using Value = std::variant<int, float, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }

    // The value when the key holds a T, otherwise the default.
    template <typename T>
    T Get(std::string_view key, T defaultValue) const {
        auto it = values_.find(key);
        if (it == values_.end()) return defaultValue;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    }

    void Set(std::string_view key, Value value);
    void Erase(std::string_view key);
    void Clear();

    const Map& All() const { return values_; }
    void Replace(Map values);

    // Whether anything changed since the last MarkSaved.
    bool Dirty() const { return dirty_; }
    void MarkSaved() { dirty_ = false; }

private:
    Map values_;
    bool dirty_ = false;
};

} // namespace Platform
