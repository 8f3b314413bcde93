/*
 * Checks that an address starts with a well-formed scheme and, if so, logs it without its query or
 * fragment and appends it whole to one process-wide list. OpenedAddresses returns that live list,
 * so a later OpenURL or Clear changes what a holder of the reference sees.
 */
#include "platform/sdk/SystemBrowser.h"

#include <cctype>

#include "platform/log/Log.h"

namespace Platform::Sdk::SystemBrowser {
namespace {
std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

// Only the shape before the first colon is checked: "market:x" passes, while "example.com/a:b"
// fails at the slash.
bool HasScheme(const std::string& address) {
    auto colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(address[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}
} // namespace

bool OpenURL(const std::string& address) {
    if (!HasScheme(address)) {
        Log::Warning("SystemBrowser - not an address: " + address.substr(0, address.find_first_of("?#")));
        return false;
    }
    // The query can carry the player's details: the log names the page only.
    Log::Info("SystemBrowser - open " + address.substr(0, address.find_first_of("?#")));
    Opened().push_back(address);
    return true;
}

const std::vector<std::string>& OpenedAddresses() { return Opened(); }
void Clear() { Opened().clear(); }

} // namespace Platform::Sdk::SystemBrowser
