#pragma once
// The platform's runtime permissions (on a phone, what the player allowed in the system's
// prompt), as a stand-in: a permission is granted only when a test or script granted it, or
// when it was requested while the stand-in answers requests with a grant. A request does not
// wait for the answer; each one is recorded in order for tests and the transcript, and logged.
// Main thread only.
#include <string>
#include <vector>

namespace Platform::Device {

bool IsPermissionGranted(const std::string& permission);
// Shows the system's prompt; the answer, when it comes, only changes IsPermissionGranted.
void RequestPermission(const std::string& permission);

// What the stand-in does: grant a permission now, and how later prompts are answered
// (refused unless told otherwise).
void GrantPermission(const std::string& permission);
void SetPermissionRequestsGranted(bool granted);

// Every permission requested, oldest first; and those granted now.
std::vector<std::string> RequestedPermissions();
std::vector<std::string> GrantedPermissions();

// Forgets the grants and the recorded requests; prompts are refused again.
void ResetPermissionsForTests();

} // namespace Platform::Device
