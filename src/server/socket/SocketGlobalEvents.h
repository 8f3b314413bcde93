#pragma once
// The framework events that a "global" push names by its text (compared exactly).
// Main thread only, like the event bus.
#include <string>

namespace Morrowgate::KestroCasino::SocketGlobalEvents {

// Posts the event the text names; false (and nothing posted) for any other text.
bool Post(const std::string& text);

} // namespace Morrowgate::KestroCasino::SocketGlobalEvents
