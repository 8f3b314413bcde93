#pragma once
// The app's built-in resources: named assets in one folder (by default resources/ of the source
// tree). A name is a relative path inside that folder, with or without its extension.
// Any thread may call these.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Resources {

std::filesystem::path DefaultRoot();
std::filesystem::path Root();
// Loads from this folder from now on; an empty path goes back to the default.
void SetRoot(const std::filesystem::path& root);

// The text of <root>/<name>, else <name>.json, else <name>.txt; none when no such file exists.
// A name that could leave the folder (absolute, or with a ".." part) is refused with a warning.
std::optional<std::string> LoadText(std::string_view name);

} // namespace Platform::Resources
