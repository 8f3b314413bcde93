#pragma once
// Reads a whole file as bytes. Any thread may call it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Writes every byte to an open file descriptor, going on after interrupted writes. False when a
// write fails.
bool WriteAll(int fd, std::string_view bytes);

// The file's bytes; none when it is missing, a folder or cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

} // namespace Platform
