#include "platform/storage/TextFile.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Platform {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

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
