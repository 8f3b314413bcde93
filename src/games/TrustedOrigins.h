#pragma once
// The partner hosts whose pages may talk to the app: a built-in setting ("TrustedGameHosts")
// with one list per environment. Production trusts https only, and never a loopback or local
// host even when the list names one; development also takes http (the local simulator).
// An origin is trusted when its host equals an entry or ends with "." and an entry.
// Main thread only.
#include <string>
#include <vector>

namespace Morrowgate::KestroCasino {

class TrustedOrigins {
public:
    // From the built-in setting for the environment; an unreadable setting trusts nothing.
    static TrustedOrigins ForEnvironment(bool production);
    TrustedOrigins(std::vector<std::string> hosts, bool production);

    const std::vector<std::string>& Hosts() const { return hosts_; }
    bool AllowsHttp() const { return !production_; }
    // origin: "scheme://host[:port]".
    bool IsTrusted(const std::string& origin) const;

private:
    std::vector<std::string> hosts_;
    bool production_ = true;
};

} // namespace Morrowgate::KestroCasino
