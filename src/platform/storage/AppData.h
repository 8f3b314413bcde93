#pragma once
// The app data folder: where the app keeps its own files (stored settings, caches).
// The program sets it from --data-dir; otherwise $XDG_DATA_HOME/kestro or ~/.local/share/kestro.
// Any thread may call these.
#include <filesystem>
#include <string>

namespace Platform::AppData {

// The folder used when none is set.
std::filesystem::path DefaultPath();

// The folder in use, created when missing (a failure is logged; the path is returned anyway).
std::filesystem::path Path();

// Makes the folder in use when missing, without logging; false with the reason when it cannot be
// made, is not a folder or cannot be written.
bool EnsureUsable(std::string& error);

// Uses this folder from now on; an empty path goes back to the default. Relative paths are taken
// from the current directory at the time of the call.
void SetPath(const std::filesystem::path& path);

} // namespace Platform::AppData
