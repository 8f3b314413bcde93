/*
 * Turns a relative location from outside into a file path below a root folder, and reads and
 * writes such files. Resolve checks the text first, then walks the existing steps for symbolic
 * links, and only then yields a path; it makes nothing on disk. A caller that wants to write
 * passes that path to MakeFolders and then to Write, which needs the file's folder to be there.
 * Failures are handed back as a reason or an empty optional.
 */
#include "platform/storage/ConfinedPath.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/storage/TextFile.h"

namespace Platform::ConfinedPath {
namespace fs = std::filesystem;

namespace {

bool Refuse(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// Spelled-out ASCII ranges do not depend on the locale and leave out the bytes of non-ASCII UTF-8
// text.
bool PlainCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '/';
}

// Keeps empty parts so that the caller can refuse them: "a//b" gives "a", "", "b", and "a/" gives
// "a", "".
std::vector<std::string_view> Parts(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) parts.emplace_back();
    }
    return parts;
}

// Walks from root down the parts; false when an existing step is a symbolic link.
bool NoLinkOnTheWay(const fs::path& root, const fs::path& below, std::string& error) {
    fs::path at = root;
    for (const auto& part : below) {
        at /= part;
        std::error_code ec;
        auto status = fs::symlink_status(at, ec);
        if (ec || status.type() == fs::file_type::not_found) return true;
        if (status.type() == fs::file_type::symlink) {
            error = "a symbolic link lies on the way";
            return false;
        }
    }
    return true;
}

} // namespace

bool IsPlainRelative(std::string_view relative, std::string* error) {
    if (relative.empty()) return Refuse(error, "the location is empty");
    if (relative.size() > kMaxRelativeLength) return Refuse(error, "the location is too long");
    for (unsigned char c : relative) {
        if (c == '\0') return Refuse(error, "the location holds a NUL");
        if (c == '\\') return Refuse(error, "the location holds a backslash");
        if (c == '%') return Refuse(error, "the location holds a percent escape");
        if (!PlainCharacter(c)) return Refuse(error, "the location holds a character that is not plain");
    }
    if (relative.front() == '/') return Refuse(error, "the location is absolute");
    for (auto part : Parts(relative)) {
        if (part.empty()) return Refuse(error, "the location has an empty part");
        // Only whole parts count: "a/../b" is refused, "a..b" is not.
        if (part == "." || part == "..") return Refuse(error, "the location climbs out of its folder");
    }
    return true;
}

Resolved Resolve(const fs::path& root, std::string_view folder, std::string_view relative) {
    Resolved out;
    if (!IsPlainRelative(relative, &out.error)) return out;
    // Appending an absolute path would replace what stands before it; relative has just been
    // checked for that, and the caller must pass a relative folder.
    const fs::path below = fs::path(folder) / fs::path(std::string(relative));
    if (!NoLinkOnTheWay(root, below, out.error)) return out;
    out.path = root / below;
    return out;
}

bool MakeFolders(const fs::path& root, const fs::path& file, std::string& error) {
    std::error_code ec;
    // With root /data and file /data/c/x/f this is "c/x"; a file directly in root gives ".", which
    // the loop skips. It is empty when only one of the two paths is absolute.
    const fs::path relative = file.parent_path().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        error = "the file is not inside its folder";
        return false;
    }
    fs::path at = root;
    for (const auto& part : relative) {
        if (part == ".") continue;
        at /= part;
        auto status = fs::symlink_status(at, ec);
        if (status.type() == fs::file_type::not_found) {
            // False without an error means the folder appeared in the meantime, which is accepted;
            // the status read again below tells what stands there now.
            if (!fs::create_directory(at, ec) && ec) {
                error = "a folder could not be made: " + ec.message();
                return false;
            }
            status = fs::symlink_status(at, ec);
        }
        if (status.type() == fs::file_type::symlink) {
            error = "a symbolic link lies on the way";
            return false;
        }
        if (status.type() != fs::file_type::directory) {
            error = "a part of the way is not a folder";
            return false;
        }
    }
    return true;
}

std::optional<std::string> Read(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> out;
    // Asked of the open descriptor, so the checks hold for the very file being read even if its
    // name passes to another one meanwhile.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= kMaxFileBytes) {
        std::string bytes;
        bytes.resize(std::size_t(st.st_size));
        std::size_t done = 0;
        bool ok = true;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the file ended before the size fstat gave: a shortened file gives none,
            // while an empty one never enters the loop and gives an empty string.
            if (n <= 0) {
                ok = false;
                break;
            }
            done += std::size_t(n);
        }
        if (ok) out = std::move(bytes);
    }
    ::close(fd);
    return out;
}

bool Write(const fs::path& file, std::string_view bytes, std::string& error) {
    static std::atomic<unsigned> counter{0};
    if (bytes.size() > kMaxFileBytes) {
        error = "the file is too large";
        return false;
    }
    // Next to the target, since a rename cannot cross file systems; process id and counter keep
    // writers in other processes and threads apart.
    const fs::path temporary =
        file.parent_path() / (file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter.fetch_add(1)));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "the file could not be made";
        return false;
    }
    bool written = WriteAll(fd, bytes);
    // close stands first in the expression so that the descriptor is released even after a failed
    // write, and its own failure counts too.
    written = (::close(fd) == 0) && written;
    std::error_code ec;
    // Renaming replaces a link at the file itself; it never writes through one.
    if (written) fs::rename(temporary, file, ec);
    if (!written || ec) {
        fs::remove(temporary, ec);
        error = "the file could not be written";
        return false;
    }
    return true;
}

} // namespace Platform::ConfinedPath
