#pragma once
// The "Configuration Error" dialog that names a group, asked for through the current
// ConfigErrorDialogLink. Main thread only.
#include <string>

namespace ConfigErrorDialog {

inline constexpr const char* TITLE = "Configuration Error";

// "Sorry! There was an error with <name>. It may help to update Kestro Casino from your devices
// app store."
std::string BodyFor(const std::string& name);
// Without a live link (no lobby scene yet) the request is logged and dropped.
void Open(const std::string& name);

} // namespace ConfigErrorDialog
