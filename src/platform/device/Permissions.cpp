/*
 * Simulates permission prompts with a set of granted names and a list of requests; whether a
 * request succeeds is decided beforehand by SetPermissionRequestsGranted, and GrantPermission
 * grants without recording a request.
 */
#include "platform/device/Permissions.h"

#include <set>

#include "platform/log/Log.h"

namespace Platform::Device {
namespace {
std::set<std::string> granted;
std::vector<std::string> requested;
bool requestsGranted = false;
} // namespace

bool IsPermissionGranted(const std::string& permission) { return granted.count(permission) > 0; }

void RequestPermission(const std::string& permission) {
    // Recorded even when refused or already granted, so repeats stay in the list in call order.
    requested.push_back(permission);
    Log::Info("Device - permission requested: " + permission + (requestsGranted ? " (granted)" : " (not granted)"));
    if (requestsGranted) granted.insert(permission);
}

void GrantPermission(const std::string& permission) { granted.insert(permission); }
void SetPermissionRequestsGranted(bool grant) { requestsGranted = grant; }

std::vector<std::string> RequestedPermissions() { return requested; }
std::vector<std::string> GrantedPermissions() { return {granted.begin(), granted.end()}; }

void ResetPermissionsForTests() {
    granted.clear();
    requested.clear();
    requestsGranted = false;
}

} // namespace Platform::Device
