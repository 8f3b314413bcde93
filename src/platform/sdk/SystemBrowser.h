#pragma once
// The system's "open this address" stand-in (browser, store app): records each address it was
// asked to open, for tests and the transcript. Main thread only.
#include <string>
#include <vector>

namespace Platform::Sdk::SystemBrowser {

// False, and nothing recorded, for an address without a scheme ("market:", "https:").
bool OpenURL(const std::string& address);
const std::vector<std::string>& OpenedAddresses();
void Clear();

} // namespace Platform::Sdk::SystemBrowser
