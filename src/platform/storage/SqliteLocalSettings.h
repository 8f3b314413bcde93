#pragma once
// Local settings in one SQLite file. Values live in memory; Save writes all of them in one
// transaction, so a crash keeps exactly what the last Save wrote. Closing does not save.
// A file that is corrupt or cannot be read is reported as an error, moved aside to
// "<file>.corrupt" and replaced by an empty store. When no usable file can be had the store
// still works in memory and Save reports failure.
// Main-thread use; each call is locked, so other threads may read too.
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/storage/LocalSettings.h"
#include "platform/storage/SettingsValues.h"

namespace Platform {

class SqliteLocalSettings final : public LocalSettings {
public:
    static constexpr const char* DefaultFileName = "local_settings.sqlite";

    // Opens (or creates) the store in this file, making its folder when missing.
    explicit SqliteLocalSettings(std::filesystem::path file);
    // The store in the app data folder.
    static std::unique_ptr<SqliteLocalSettings> OpenDefault();
    ~SqliteLocalSettings() override;

    SqliteLocalSettings(const SqliteLocalSettings&) = delete;
    SqliteLocalSettings& operator=(const SqliteLocalSettings&) = delete;

    const std::filesystem::path& File() const { return file_; }
    // False when the store could not use its file and keeps values in memory only.
    bool IsPersistent() const;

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

private:
    struct Database;

    void Open();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    SettingsValues values_;
    std::unique_ptr<Database> db_;
};

} // namespace Platform
