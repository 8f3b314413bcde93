#pragma once
// Helpers of the socket.io client tests: a recorder of everything a client reports (its handlers
// run on the client's thread, the test waits on its own), the test server and test certificates.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/SocketIoClient.h"

namespace SocketIoTest {

using namespace std::chrono_literals;

class Recorder {
public:
    // Records the client events as "connect", "reconnect_attempt <n>", "reconnect <n>",
    // "reconnect_failed", "disconnect <reason>", "error <message>", and each named server event
    // as "<name> <arguments as JSON>".
    void Attach(Platform::Net::SocketIoClient& client, const std::vector<std::string>& events);
    void Add(std::string line);

    std::vector<std::string> Lines() const;
    // Waits, bounded, until the predicate holds over the lines so far.
    bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                   std::chrono::milliseconds limit = 10s) const;
    bool WaitFor(const std::string& line, std::chrono::milliseconds limit = 10s) const;
    bool WaitForPrefix(const std::string& prefix, std::chrono::milliseconds limit = 10s) const;
    int Count(const std::string& line) const;
    // The lines that are client events, in order, without error lines.
    std::vector<std::string> ClientEvents() const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
};

// Short delays so reconnection tests run fast.
Platform::Net::SocketIoOptions FastOptions();

int CountLines(const std::string& output, const std::string& line);

// A test CA and server certificates made with the openssl command in a temporary folder.
struct Certificates {
    std::string Folder;
    std::string CaFile;
    std::string OtherCaFile;                 // an authority that signed none of these
    std::string GoodCert, GoodKey;           // from the CA, for 127.0.0.1 and localhost
    std::string WrongNameCert, WrongNameKey; // from the CA, for another host name only
    std::string SelfCert, SelfKey;           // self-signed for 127.0.0.1
    std::string ExpiredCert, ExpiredKey;     // from the CA, for 127.0.0.1, expired
    std::string Error;                       // set when making them failed
};

const Certificates& TestCertificates();

} // namespace SocketIoTest
