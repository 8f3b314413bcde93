/*
 * Lets a script read and change the runtime permission state through the platform layer. One
 * handler splits the text into words and matches them to a form, and text that fits none gets the
 * usage line. No state is kept here, so a grant or a prompt setting shows up in a later listing
 * through the platform's own records.
 */
#include "main/DeviceCommands.h"

#include <sstream>
#include <string>
#include <vector>

#include "main/ScriptDriver.h"
#include "platform/device/Permissions.h"

namespace Kestro {
namespace {

using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;

// Keeps the given order and puts commas between names: A and B give "A, B". An empty list gives
// "none", so the printed line does not end bare.
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

Step Device(const std::string& args, const Output& output) {
    std::istringstream in(args);
    // The third word catches surplus text, so "grant A B" gets the usage line instead of granting
    // A.
    std::string verb, value, extra;
    in >> verb >> value >> extra;
    if (verb == "permissions" && value.empty()) {
        output("  device: permissions requested: " + Listed(Platform::Device::RequestedPermissions()));
        output("  device: permissions granted: " + Listed(Platform::Device::GrantedPermissions()));
    } else if (verb == "grant" && !value.empty() && extra.empty()) {
        Platform::Device::GrantPermission(value);
        output("  device: " + value + " granted");
    } else if (verb == "prompts" && (value == "grant" || value == "refuse") && extra.empty()) {
        // The condition above has let through just "grant" and "refuse", so comparing with one of
        // them is enough to get the flag.
        Platform::Device::SetPermissionRequestsGranted(value == "grant");
        output("  device: permission prompts are " + std::string(value == "grant" ? "granted" : "refused"));
    } else {
        output("  usage: device permissions | device grant PERMISSION | device prompts grant|refuse");
    }
    return {};
}

} // namespace

void RegisterDeviceScriptCommands() {
    ScriptDriver::RegisterExtension(
        "device",
        {"Platform",
         {{"permissions", "print the runtime permissions requested (in order) and granted"},
          {"grant PERMISSION", "the player grants this permission in the system settings"},
          {"prompts grant|refuse", "how the player answers later permission prompts (refused at start)"}}},
        Device);
}

} // namespace Kestro
