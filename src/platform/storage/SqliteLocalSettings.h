#pragma once
// Local settings in one SQLite file. Values live in memory; Save writes all of them in one
// transaction, so a crash keeps exactly what the last Save wrote. Closing does not save.
// A file that is corrupt or cannot be read is reported as an error, moved aside to
// "<file>.corrupt" and replaced by an empty store; so is a file whose saves fail for what it
// holds, the values then going into the new file. When no usable file can be had the store
// still works in memory and Save reports failure.
#include <filesystem>
#include <memory>
#include "platform/storage/BufferedLocalSettings.h"

namespace Platform {

class SqliteLocalSettings final : public BufferedLocalSettings {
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
    // True when the store uses a file that SQLite may only read (a newer writer's format):
    // the file is kept as it is and every save fails.
    bool IsReadOnly() const;

protected:
    bool Commit(SettingsValues& values) override;

private:
    struct Database;

    void Open();

    std::filesystem::path file_;
    std::unique_ptr<Database> db_;
};

} // namespace Platform
