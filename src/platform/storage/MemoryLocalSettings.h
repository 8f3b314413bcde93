#pragma once
// Local settings kept in memory only, for tests. Save records a save point: DiscardUnsaved goes
// back to it, the way a crash loses what a real store had not saved.
#include <mutex>

#include "platform/storage/LocalSettings.h"
#include "platform/storage/SettingsValues.h"

namespace Platform {

class MemoryLocalSettings final : public LocalSettings {
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

    // How often Save was called.
    int SaveCount() const;
    // Whether values changed since the last save.
    bool HasUnsavedChanges() const;
    // Drops every change made since the last save.
    void DiscardUnsaved();

private:
    mutable std::mutex mutex_;
    SettingsValues values_;
    SettingsValues::Map saved_;
    int saveCount_ = 0;
};

} // namespace Platform
