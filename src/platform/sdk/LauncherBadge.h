#pragma once
// The launcher-badge library stand-in: keeps the number last put on the app's icon.
// Main thread only.
namespace Platform::Sdk::LauncherBadge {

// The library's "applyCount"; true when the launcher took it (always, here).
bool ApplyCount(int count);
// The number on the icon now; 0 before any call.
int Count();

} // namespace Platform::Sdk::LauncherBadge
