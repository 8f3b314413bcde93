#pragma once
// Files named by an outside value (a server's relative location), kept inside one folder of the
// app data folder. The value may only name a plain relative path of letters, digits, "-", "_",
// "." and "/" separators: no "." or ".." part, no absolute path, no backslash, no percent escape,
// no NUL or other control character; and no existing part of the way, the folder included, may
// be a symbolic link. Reads and writes never follow a link at the file itself, and a write goes
// to a temporary name that is renamed into place. Any thread may call these.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::ConfinedPath {

inline constexpr std::size_t kMaxRelativeLength = 512;
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

struct Resolved {
    std::optional<std::filesystem::path> path;
    // Why the value was refused; empty when it was taken.
    std::string error;
};

// `root` is trusted (the data folder); `folder` is our own relative folder inside it and
// `relative` the outside value inside that.
Resolved Resolve(const std::filesystem::path& root, std::string_view folder, std::string_view relative);

// Whether `relative` is a plain relative path as above, without looking at the disk.
bool IsPlainRelative(std::string_view relative, std::string* error = nullptr);

// Makes the folders from `root` down to the file's folder; false with the reason when one of them
// is a symbolic link or cannot be made.
bool MakeFolders(const std::filesystem::path& root, const std::filesystem::path& file, std::string& error);

// The whole file; none when it is missing, not a regular file, a symbolic link or too large.
std::optional<std::string> Read(const std::filesystem::path& file);
// Writes the whole file or nothing.
bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error);

} // namespace Platform::ConfinedPath
