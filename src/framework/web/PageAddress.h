#pragma once
// Checks on page addresses that come from the server before they go to the system browser.
#include <string>
#include <string_view>

namespace Ostrel::Web::PageAddress {

// Absolute https with a plain host and no spaces, control characters or backslashes.
bool IsOpenable(const std::string& address);

// The page for a log line: without its query or fragment, which may carry the player's
// details, with control characters escaped and a long page cut, so a server's value can
// neither forge log lines nor flood the log.
std::string ForLog(const std::string& address);

// Any text from outside for a log line, whole but for the same escaping and cut.
std::string LogForm(std::string_view text);

} // namespace Ostrel::Web::PageAddress
