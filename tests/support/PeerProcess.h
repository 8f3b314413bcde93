#pragma once
// Starts a real peer (a Node.js script of tests/peer/) as a child process for one test and stops
// it when destroyed. The script prints "READY <port>" on its standard output once it listens;
// Start waits for that line within a bounded time and fails the test otherwise.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

class PeerProcess {
public:
    // script: a file name inside tests/peer/; args: passed after it.
    PeerProcess(std::string script, std::vector<std::string> args = {});
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Returns false (with Error() set) when the peer did not report ready in time.
    bool Start(std::chrono::milliseconds timeout = std::chrono::seconds(15));
    void Stop();

    int Port() const { return port_; }
    std::string BaseUrl() const;
    const std::string& Error() const { return error_; }
    // Everything the peer printed on standard output after its ready line.
    std::string Output() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string script_;
    std::vector<std::string> args_;
    int port_ = 0;
    std::string error_;
};

} // namespace TestSupport
