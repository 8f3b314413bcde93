#pragma once
// The game-hub simulator that also answers https on its port for the test host names
// (*.example.test), as a provider's game pages come, with the browser arguments that reach it
// there and accept its test key. The certificates are made once per test program.
#include <optional>
#include <string>
#include <vector>

#include "support/PeerProcess.h"

namespace TestSupport {

class TestCertificates;

class TestHostSimulator {
public:
    // extraArgs: more simulator options ("--demo", "--session", ...).
    explicit TestHostSimulator(std::vector<std::string> extraArgs = {});

    // False (with Error() set) when the certificates or the simulator could not be made.
    bool Start();

    int Port() const { return peer_ ? peer_->Port() : 0; }
    // The plain address: the game hub and the admin interface.
    std::string BaseUrl() const { return peer_ ? peer_->BaseUrl() : std::string(); }
    // "https://games.example.test:<port>", where the fixture game pages are.
    std::string PagesOrigin() const;
    // For ChromiumSettings::browser.extraArguments.
    const std::vector<std::string>& BrowserArguments() const { return browserArguments_; }
    const std::string& CertFile() const;
    const std::string& Error() const { return error_; }
    PeerProcess& Peer() { return *peer_; }

private:
    static TestCertificates* Certificates(std::string& error);

    std::vector<std::string> extraArgs_;
    std::optional<PeerProcess> peer_;
    std::vector<std::string> browserArguments_;
    std::string error_;
};

} // namespace TestSupport
