/*
 * Works out which folder the app keeps its files in and makes it when missing. Path and
 * EnsureUsable both take the folder given to SetPath, or else work out the default anew, under one
 * mutex, and remember the last folder that was there. Path goes to the disk only when the folder
 * differs from that one; EnsureUsable looks each time.
 */
#include "platform/storage/AppData.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/log/Log.h"

namespace Platform::AppData {
namespace {

constexpr const char* kFolderName = "kestro";

struct State {
    std::mutex mutex;
    std::filesystem::path path; // empty: the default
    std::filesystem::path ensured; // the last folder found or made
};

State& TheState() {
    static State state;
    return state;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

} // namespace

// Takes no lock, so Path and EnsureUsable can call it while they hold the mutex.
std::filesystem::path DefaultPath() {
    // The base directory spec ignores a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / kFolderName;
    }
    return HomeFolder() / ".local" / "share" / kFolderName;
}

std::filesystem::path Path() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    std::filesystem::path path = s.path.empty() ? DefaultPath() : s.path;
    // A failure leaves ensured as it was, so the next call tries, and logs, again.
    if (path != s.ensured) {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec || !std::filesystem::is_directory(path, ec))
            Log::Error("app data folder " + path.string() + " cannot be made: " +
                       (ec ? ec.message() : std::string("not a folder")));
        else
            s.ensured = path;
    }
    return path;
}

bool EnsureUsable(std::string& error) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    std::filesystem::path path = s.path.empty() ? DefaultPath() : s.path;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::error_code isFolder;
    // This test decides, not the result of create_directories, whose ec is kept apart for the
    // reason in the message.
    if (!std::filesystem::is_directory(path, isFolder)) {
        error = "the data folder " + path.string() + " cannot be made" + (ec ? ": " + ec.message() : ": not a folder");
        return false;
    }
    // Making a file in a folder needs both write and search permission on it.
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        error = "the data folder " + path.string() + " is not writable";
        return false;
    }
    s.ensured = path;
    return true;
}

void SetPath(const std::filesystem::path& path) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    std::error_code ec;
    // An empty path stays empty because that means the default; from /srv, "a/../b" becomes
    // /srv/b.
    s.path = path.empty() ? path : std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) s.path = path;
}

} // namespace Platform::AppData
