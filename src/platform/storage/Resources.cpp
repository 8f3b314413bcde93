/*
 * Finds a named text file below a root folder that can be changed while running. LoadText refuses
 * unsuitable names, takes a copy of the root under the mutex and then reads from disk without the
 * lock, so a SetRoot meanwhile affects only later loads.
 */
#include "platform/storage/Resources.h"

#include <iterator>
#include <mutex>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/TextFile.h"

namespace Platform::Resources {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path root; // empty: the default
};

State& TheState() {
    static State state;
    return state;
}

// Only plain relative names stay inside the root.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    std::filesystem::path path{std::string(name)};
    // Joining an absolute name to the root would drop the root.
    if (path.has_root_path()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

} // namespace

std::filesystem::path DefaultRoot() { return std::filesystem::path(KESTRO_SOURCE_DIR) / "resources"; }

std::filesystem::path Root() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.root.empty() ? DefaultRoot() : s.root;
}

void SetRoot(const std::filesystem::path& root) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.root = root;
}

std::optional<std::string> LoadText(std::string_view name) {
    if (!IsSafeName(name)) {
        Log::Warning("resources: refused the name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    const std::filesystem::path root = Root();
    const std::string relative(name);
    // The ending is added, not swapped: "level.1" tries "level.1", "level.1.json", "level.1.txt".
    // The first regular file found decides; if it cannot be read, the later endings are not tried.
    for (const char* extension : {"", ".json", ".txt"}) {
        std::filesystem::path file = root / (relative + extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (auto text = ReadTextFile(file)) return text;
        Log::Error("resources: cannot read " + file.string());
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Platform::Resources
