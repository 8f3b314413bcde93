#include "platform/storage/MemoryLocalSettings.h"

namespace Platform {

bool MemoryLocalSettings::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.Has(key);
}

int MemoryLocalSettings::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.Get(key, defaultValue);
}

float MemoryLocalSettings::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.Get(key, defaultValue);
}

std::string MemoryLocalSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    return values_.Get(key, std::string(defaultValue));
}

void MemoryLocalSettings::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    values_.Set(key, value);
}

void MemoryLocalSettings::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    values_.Set(key, value);
}

void MemoryLocalSettings::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_.Set(key, std::string(value));
}

void MemoryLocalSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    values_.Erase(key);
}

void MemoryLocalSettings::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.Clear();
}

bool MemoryLocalSettings::Save() {
    std::lock_guard lock(mutex_);
    saved_ = values_.All();
    values_.MarkSaved();
    ++saveCount_;
    return true;
}

int MemoryLocalSettings::SaveCount() const {
    std::lock_guard lock(mutex_);
    return saveCount_;
}

bool MemoryLocalSettings::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return values_.Dirty();
}

void MemoryLocalSettings::DiscardUnsaved() {
    std::lock_guard lock(mutex_);
    values_.Replace(saved_);
}

} // namespace Platform
