#include "platform/storage/TextFile.h"

#include <fstream>
#include <sstream>

namespace Platform {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    // A folder opens like a file here, and reading it throws from inside the stream buffer.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

} // namespace Platform
