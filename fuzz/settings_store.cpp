// A stored-settings file from outside (a damaged disk, an old or foreign version) opened as the
// settings store. Whatever the file holds, the store opens; a file it could not read is moved
// aside to "<file>.corrupt", never lost; a store that uses its file saves, and what it saved
// reads back after reopening.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FuzzSupport.h"
#include "platform/log/Log.h"
#include "platform/storage/SqliteLocalSettings.h"

namespace {

namespace fs = std::filesystem;

// On a memory file system when there is one: the store syncs on every save.
fs::path Folder() {
    static const fs::path folder = [] {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("kestro-fuzz-settings-" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

void Clean(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

struct Cleanup {
    fs::path folder;
    ~Cleanup() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Platform::Log::SetDefaultSinkEnabled(false), true);
    static Cleanup cleanup{Folder()};
    (void)quiet;
    const fs::path folder = Folder();
    Clean(folder);
    const fs::path file = folder / Platform::SqliteLocalSettings::DefaultFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    bool saved = false;
    Platform::Log::Capture log;
    {
        Platform::SqliteLocalSettings store(file);
        const bool movedAside = fs::exists(folder / (std::string(Platform::SqliteLocalSettings::DefaultFileName) + ".corrupt"));
        Fuzz::Check(fs::exists(file) || movedAside, "the settings file vanished without being moved aside");
        if (movedAside) {
            std::ifstream kept(folder / (std::string(Platform::SqliteLocalSettings::DefaultFileName) + ".corrupt"),
                               std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
            Fuzz::Check(bytes == Fuzz::Text(data, size), "the file moved aside is not the file that was there");
        }
        for (const char* key : {"sound", "music", "hash", "a", ""}) {
            store.HasKey(key);
            store.GetInt(key, 7);
            store.GetFloat(key, 0.5f);
            store.GetString(key, "none");
        }
        store.SetString("fuzz.text", "kept");
        store.SetInt("fuzz.int", 42);
        // A file that SQLite may only read (its header asks for a newer writer) is kept as it is,
        // and its saves fail.
        const bool readOnly = store.IsReadOnly();
        Fuzz::Check(!readOnly || log.Contains(Platform::Log::Level::Error, "read-only"),
                    "a read-only store did not say so when it opened");
        saved = store.Save();
        Fuzz::Check(saved == (store.IsPersistent() && !readOnly),
                    "a store that uses a writable file could not save to it");
    }
    if (saved) {
        Platform::SqliteLocalSettings reopened(file);
        Fuzz::Check(reopened.GetString("fuzz.text") == "kept" && reopened.GetInt("fuzz.int") == 42,
                    "saved settings did not read back after reopening");
    }
    return 0;
}
