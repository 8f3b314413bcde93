#pragma once
// The device services the app asks for that have no effect on a headless machine: keeping the
// screen awake and vibrating. Each request is recorded for tests and the transcript. Main thread
// only.
namespace Platform::Device {

// Asks the screen never to dim or sleep while the app runs.
void KeepScreenAwake();
bool IsScreenKeptAwake();

void Vibrate();
int VibrationCount();

// Forgets the recorded requests.
void ResetForTests();

} // namespace Platform::Device
