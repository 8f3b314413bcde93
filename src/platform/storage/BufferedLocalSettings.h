#pragma once
// Local settings whose values live in memory until Save hands them to the store's Commit. Each
// call is locked, so other threads may read too.
#include <mutex>

#include "platform/storage/LocalSettings.h"
#include "platform/storage/SettingsValues.h"

namespace Platform {

class BufferedLocalSettings : public LocalSettings {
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
    bool Save() final;

protected:
    // Called by Save with the lock held; true when the values are now kept.
    virtual bool Commit(SettingsValues& values) = 0;

    mutable std::mutex mutex_;
    SettingsValues values_;
};

} // namespace Platform
