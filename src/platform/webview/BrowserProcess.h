#pragma once
// One headless Chromium child driven over its DevTools pipe: the child reads our messages on its
// fd 3 and writes its own on fd 4, each a JSON text ended by a NUL byte. No debugging port is
// opened. The child leads a process group of its own, which is ended as a whole on Stop or
// destruction; if this process dies, the pipe closes and the browser ends by itself.
// Threads: Start, Send, Take and Stop are main-thread calls. A reader thread owned by this object
// collects the browser's messages into a queue that Take empties; nothing is called back.
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace Platform::WebView {

struct BrowserSettings {
    // The browser program; empty: $KESTRO_CHROMIUM, else "chromium" found on PATH.
    std::string binary;
    // The profile folder is made fresh below this folder; empty: the system's temporary folder.
    std::filesystem::path tempRoot;
    std::vector<std::string> extraArguments;
};

// The program to start, or none when it cannot be found.
std::optional<std::string> FindBrowserBinary(const std::string& configured);

class BrowserProcess {
public:
    BrowserProcess() = default;
    ~BrowserProcess();
    BrowserProcess(const BrowserProcess&) = delete;
    BrowserProcess& operator=(const BrowserProcess&) = delete;

    // Starts the child; false with *error set when it could not be started at all. A browser that
    // starts and ends at once shows up as the pipe closing.
    bool Start(const BrowserSettings& settings, std::string* error);
    // False when the pipe is closed or the browser does not take the bytes.
    bool Send(const std::string& message);

    struct Inbound {
        std::deque<std::string> messages;
        bool closed = false; // the browser closed its end (after the messages above)
        std::string closeReason;
    };
    // Everything that arrived since the last call.
    Inbound Take();
    // Ends the browser's process group, the pipe and the reader. Safe to call more than once.
    void Stop();

    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0; }

private:
    void ReadLoop(int fd);

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::filesystem::path profile_;
    std::mutex mutex_;
    Inbound inbound_; // guarded by mutex_
};

} // namespace Platform::WebView
