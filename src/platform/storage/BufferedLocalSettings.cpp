/*
 * Guards one typed value map with one mutex: getters and setters take the lock and touch memory
 * only, and Save passes the map to the derived store's Commit under the same lock, so no setter
 * can slip in between writing the values and marking them saved.
 */
#include "platform/storage/BufferedLocalSettings.h"

namespace Platform {

bool BufferedLocalSettings::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.Has(key);
}

int BufferedLocalSettings::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.Get(key, defaultValue);
}

float BufferedLocalSettings::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.Get(key, defaultValue);
}

std::string BufferedLocalSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    // The default's type picks the type looked for, so it must be a std::string: the map holds no
    // string_view.
    return values_.Get(key, std::string(defaultValue));
}

void BufferedLocalSettings::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    values_.Set(key, value);
}

void BufferedLocalSettings::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    values_.Set(key, value);
}

void BufferedLocalSettings::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_.Set(key, std::string(value));
}

void BufferedLocalSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    values_.Erase(key);
}

void BufferedLocalSettings::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.Clear();
}

bool BufferedLocalSettings::Save() {
    std::lock_guard lock(mutex_);
    // The mutex is not recursive: a Commit that called a public method here would lock it twice.
    return Commit(values_);
}

} // namespace Platform
