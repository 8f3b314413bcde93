#pragma once
// The cache of downloaded bundle files: one file per bundle in a folder of the app data folder,
// named by the bundle's 128-bit key in hex ("<32 hex digits>.bundle"), so no server value ever
// becomes a path. A file is written under a temporary name and renamed into place, so a reader
// sees a whole file or none. Any thread may call every method; two writers of one key leave one
// of the two whole files.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/Hash128.h"

namespace Platform::Bundles {

class BundleCache {
public:
    // The cache inside the app data folder in use.
    BundleCache();
    explicit BundleCache(std::filesystem::path folder);

    static constexpr std::string_view kFolderName = "bundles";
    static constexpr std::string_view kExtension = ".bundle";
    // The folder inside the app data folder in use.
    static std::filesystem::path DefaultFolder();

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FileFor(const Hash128& key) const;

    bool Contains(const Hash128& key) const;
    // The file's bytes; none when it is missing or unreadable.
    std::optional<std::string> Load(const Hash128& key) const;
    // Writes the whole file or nothing; false (logged) when it could not.
    bool Store(const Hash128& key, std::string_view bytes) const;
    bool Remove(const Hash128& key) const;
    // Removes every cached bundle file (and any left-over temporary file); the count removed.
    std::size_t Clear() const;
    // The keys of the files in the folder, in order.
    std::vector<Hash128> Keys() const;

private:
    std::filesystem::path folder_;
};

} // namespace Platform::Bundles
