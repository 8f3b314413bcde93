#pragma once
// Reads a whole file as bytes. Any thread may call it.
#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// The file's bytes; none when it is missing, a folder or cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

} // namespace Platform
