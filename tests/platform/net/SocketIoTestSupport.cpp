/*
 * Collects what a client reports as lines of text that a test can wait for and compare, and
 * supplies options, output counting and certificates to the tests. Handlers add lines on the
 * client's thread while the test reads or waits on its own, so one mutex guards the list and a
 * condition variable announces each addition. The certificates are made on first request and then
 * shared.
 */
#include "SocketIoTestSupport.h"

#include "support/TestCertificates.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace SocketIoTest {

// The handlers keep a pointer to this recorder, so it must outlive the client or the client's
// handlers must be dropped first.
void Recorder::Attach(Platform::Net::SocketIoClient& client, const std::vector<std::string>& events) {
    client.OnConnect([this] { Add("connect"); });
    client.OnReconnectAttempt([this](int n) { Add("reconnect_attempt " + std::to_string(n)); });
    client.OnReconnect([this](int n) { Add("reconnect " + std::to_string(n)); });
    client.OnReconnectFailed([this] { Add("reconnect_failed"); });
    client.OnDisconnect([this](const std::string& reason) { Add("disconnect " + reason); });
    client.OnError([this](const std::string& message) { Add("error " + message); });
    for (const auto& name : events)
        client.On(name, [this, name](const nlohmann::json& args) { Add(name + " " + args.dump()); });
}

void Recorder::Add(std::string line) {
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    // Notifies after the lock is released, so a woken waiter need not block on the mutex again.
    changed_.notify_all();
}

std::vector<std::string> Recorder::Lines() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so callers can go through the lines while the client adds more.
    return lines_;
}

bool Recorder::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                         std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting, so a line recorded earlier counts at once. It runs
    // with the mutex held and must not call back into the recorder, which would lock the mutex
    // twice.
    return changed_.wait_for(lock, limit, [&] { return done(lines_); });
}

bool Recorder::WaitFor(const std::string& line, std::chrono::milliseconds limit) const {
    return WaitUntil([&](const auto& lines) { return std::find(lines.begin(), lines.end(), line) != lines.end(); },
                     limit);
}

bool Recorder::WaitForPrefix(const std::string& prefix, std::chrono::milliseconds limit) const {
    return WaitUntil(
        [&](const auto& lines) {
            return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; });
        },
        limit);
}

int Recorder::Count(const std::string& line) const {
    auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::vector<std::string> Recorder::ClientEvents() const {
    std::vector<std::string> result;
    for (const auto& line : Lines()) {
        // Matches from the start of the line: "reconnect" also takes in "reconnect_attempt 1" and
        // "reconnect_failed", while "error ..." lines and server events such as "e [1]" fall out.
        for (const char* prefix : {"connect", "reconnect", "disconnect "}) {
            if (line.rfind(prefix, 0) == 0) {
                result.push_back(line);
                break;
            }
        }
    }
    return result;
}

Platform::Net::SocketIoOptions FastOptions() {
    Platform::Net::SocketIoOptions options;
    options.ReconnectionDelay = 20ms;
    options.ReconnectionDelayMax = 50ms;
    options.ConnectTimeout = 5s;
    options.PingBounds.Min = 50ms; // the peers' short heartbeats
    return options;
}

// Compares whole lines, so "RAW 40" does not count as "RAW 4". A last line without a newline is
// compared as well.
int CountLines(const std::string& output, const std::string& line) {
    int count = 0;
    std::size_t start = 0;
    while (start < output.size()) {
        auto end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (output.compare(start, end - start, line) == 0) ++count;
        start = end + 1;
    }
    return count;
}

namespace {

// One set for the whole test program: making certificates takes a few openssl runs.
struct Holder {
    TestSupport::TestCertificates made;
    Certificates certificates;
    // On failure only Error is set and the paths stay empty, so a test has to look at Error before
    // using a path.
    Holder() {
        if (!made.Create()) {
            certificates.Error = made.Error();
            return;
        }
        certificates.Folder = made.Folder();
        certificates.CaFile = made.CaFile();
        certificates.OtherCaFile = made.OtherCaFile();
        certificates.GoodCert = made.ServerCertFile();
        certificates.GoodKey = made.ServerKeyFile();
        certificates.WrongNameCert = made.WrongNameCertFile();
        certificates.WrongNameKey = made.WrongNameKeyFile();
        certificates.SelfCert = made.SelfSignedCertFile();
        certificates.SelfKey = made.SelfSignedKeyFile();
        certificates.ExpiredCert = made.ExpiredCertFile();
        certificates.ExpiredKey = made.ExpiredKeyFile();
    }
};

} // namespace

const Certificates& TestCertificates() {
    // Initialized once, even with several threads calling, and the returned reference stays valid
    // until the program exits.
    static Holder holder;
    return holder.certificates;
}

} // namespace SocketIoTest
