#pragma once
// Script commands for the device stand-ins, for the demo and manual checks:
//   device permissions          prints the runtime permissions requested (in order) and granted
//   device grant PERMISSION     the player grants the permission in the system settings
//   device prompts grant|refuse how the player answers later permission prompts
namespace Kestro {

void RegisterDeviceScriptCommands();

} // namespace Kestro
