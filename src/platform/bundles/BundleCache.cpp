/*
 * Stores bundle files on disk under names derived from their keys. Store writes a temporary file
 * in the cache folder and renames it over the target, while Load, Contains and Remove work on the
 * final name only. Clear and Keys recognise cache files by the shape of their names. Objects hold
 * just the folder path, so several may share one folder.
 */
#include "platform/bundles/BundleCache.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/storage/AppData.h"
#include "platform/storage/TextFile.h"

namespace Platform::Bundles {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";
} // namespace

BundleCache::BundleCache() : folder_(DefaultFolder()) {}
BundleCache::BundleCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path BundleCache::DefaultFolder() { return AppData::Path() / kFolderName; }

fs::path BundleCache::FileFor(const Hash128& key) const {
    return folder_ / (key.Hex() + std::string(kExtension));
}

bool BundleCache::Contains(const Hash128& key) const {
    std::error_code ec;
    // The error code overload turns a file system error into false instead of an exception. True
    // means that the file exists, not that its content is readable.
    return fs::is_regular_file(FileFor(key), ec);
}

std::optional<std::string> BundleCache::Load(const Hash128& key) const { return ReadTextFile(FileFor(key)); }

bool BundleCache::Store(const Hash128& key, std::string_view bytes) const {
    // Shared by all caches in the process; together with the process id it gives each write its
    // own temporary name, even for one key.
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    // The result is not checked here, because a folder that could not be made shows up as a failed
    // open below.
    fs::create_directories(folder_, ec);
    const fs::path target = FileFor(key);
    // The temporary file sits in the same folder as the target, since a rename replaces a file
    // atomically only within one file system.
    const fs::path temporary = folder_ / (key.Hex() + std::string(kTemporaryMark) + std::to_string(::getpid()) +
                                          "-" + std::to_string(counter.fetch_add(1)));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Warning("BundleCache - could not write bundle " + key.Hex() + " into " + folder_.string());
        return false;
    }
    // No fsync: a cache file is checked whole when read, and one that a system crash left
    // short is dropped and fetched again; syncing every file would serialise the downloads.
    bool written = WriteAll(fd, bytes);
    // The close comes first in the expression so that it runs even after a failed write; it can
    // itself report a write error.
    written = (::close(fd) == 0) && written;
    if (written) {
        fs::rename(temporary, target, ec);
        written = !ec;
    }
    if (!written) {
        fs::remove(temporary, ec);
        Log::Warning("BundleCache - could not write bundle " + key.Hex() + " into " + folder_.string());
    }
    return written;
}

bool BundleCache::Remove(const Hash128& key) const {
    std::error_code ec;
    return fs::remove(FileFor(key), ec);
}

std::size_t BundleCache::Clear() const {
    std::size_t removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        // A finished file has 32 hex digits plus the extension, 39 characters; a left-over one has
        // the digits followed by the temporary mark. Files with other names stay.
        const bool ours = (name.size() == 32 + kExtension.size() && name.ends_with(kExtension) &&
                           Hash128::FromHex(name.substr(0, 32))) ||
                          (name.size() > 32 && Hash128::FromHex(name.substr(0, 32)) &&
                           name.substr(32).starts_with(kTemporaryMark));
        std::error_code rec;
        if (ours && entry.is_regular_file(rec) && fs::remove(entry.path(), rec)) ++removed;
    }
    return removed;
}

std::vector<Hash128> BundleCache::Keys() const {
    std::vector<Hash128> keys;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != 32 + kExtension.size() || !name.ends_with(kExtension)) continue;
        if (auto key = Hash128::FromHex(name.substr(0, 32))) keys.push_back(*key);
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace Platform::Bundles
