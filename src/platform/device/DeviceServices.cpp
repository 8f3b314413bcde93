/*
 * Records the requests in two plain variables without touching a device; keeping the screen awake
 * is a flag with no release except ResetForTests, while vibrations are counted.
 */
#include "platform/device/DeviceServices.h"

#include "platform/log/Log.h"

namespace Platform::Device {
namespace {
bool screenKeptAwake = false;
int vibrations = 0;
} // namespace

void KeepScreenAwake() { screenKeptAwake = true; }
bool IsScreenKeptAwake() { return screenKeptAwake; }

void Vibrate() {
    ++vibrations;
    Log::Info("Device - vibrate");
}
int VibrationCount() { return vibrations; }

void ResetForTests() {
    screenKeptAwake = false;
    vibrations = 0;
}

} // namespace Platform::Device
