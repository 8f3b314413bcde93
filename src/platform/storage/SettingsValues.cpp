/*
 * Changes the typed map and keeps the mark that tells a store whether a save has anything to
 * write. Erase and Clear leave the mark alone when there is nothing to remove, while Set raises it
 * even for an equal value.
 */
#include "platform/storage/SettingsValues.h"

namespace Platform {

void SettingsValues::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    dirty_ = true;
}

void SettingsValues::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void SettingsValues::Clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void SettingsValues::Replace(Map values) {
    values_ = std::move(values);
    dirty_ = false;
}

} // namespace Platform
