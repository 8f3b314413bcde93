/*
 * Runs a browser as a child process and exchanges NUL-ended messages with it over one two-way
 * socket. Start prepares a profile folder, forks, and then launches a reader thread, which cuts
 * the byte stream into messages and queues them under the mutex for Take. Stop undoes this in a
 * fixed order: wake the reader, kill and reap the child, join the reader, close the socket, delete
 * the folder. The socket must outlive the reader, and the folder must outlive the browser.
 */
#include "platform/webview/BrowserProcess.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform::WebView {

namespace {

// A browser message beyond this is a fault of the peer; the pipe is closed.
constexpr std::size_t kMaxMessageBytes = 64u << 20;

bool Executable(const std::filesystem::path& file) {
    // Directories can pass the X_OK test as well, so the file type is checked too.
    return ::access(file.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(file);
}

std::filesystem::path MakeProfileFolder(const std::filesystem::path& root) {
    std::filesystem::path base = root.empty() ? std::filesystem::temp_directory_path() : root;
    std::filesystem::create_directories(base);
    std::string pattern = (base / "kestro-browser-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable, NUL-ended buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return std::filesystem::path(buffer.data());
}

} // namespace

std::optional<std::string> FindBrowserBinary(const std::string& configured) {
    std::string name = configured;
    if (name.empty()) {
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("KESTRO_CHROMIUM"); env && *env) name = env;
    }
    if (name.empty()) name = "chromium";
    // A name with a slash is taken as a path and is not searched for on PATH.
    if (name.find('/') != std::string::npos) {
        if (Executable(name)) return name;
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // For "/usr/bin:/bin", 13 characters long, start goes 0, 9, 14 and the loop ends. Since end +
    // 1 always passes the last position in the end, an empty last entry still terminates.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // Shells read an empty PATH entry as the current folder; here it is skipped.
        if (!dir.empty()) {
            auto candidate = std::filesystem::path(dir) / name;
            if (Executable(candidate)) return candidate.string();
        }
        start = end + 1;
    }
    return std::nullopt;
}

BrowserProcess::~BrowserProcess() { Stop(); }

// Call it only when no earlier reader is left, since assigning over a joinable std::thread
// terminates the program. A failure after the profile folder is made leaves profile_ set, and Stop
// removes the folder.
bool BrowserProcess::Start(const BrowserSettings& settings, std::string* error) {
    auto binary = FindBrowserBinary(settings.binary);
    if (!binary) {
        *error = "the browser program was not found (set KESTRO_CHROMIUM or install chromium)";
        return false;
    }
    try {
        profile_ = MakeProfileFolder(settings.tempRoot);
    } catch (const std::exception& e) {
        *error = std::string("no profile folder for the browser: ") + e.what();
        return false;
    }
    std::vector<std::string> args = {
        *binary,
        "--headless",
        "--remote-debugging-pipe",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-extensions",
        "--mute-audio",
        "--user-data-dir=" + profile_.string(),
    };
    // The sandbox cannot run as root; anyone else keeps it.
    if (::geteuid() == 0) args.push_back("--no-sandbox");
    for (auto& extra : settings.extraArguments) args.push_back(extra);
    args.push_back("about:blank");
    std::vector<char*> argv;
    // The pointers refer into the strings of args, so args must not change after this. The array
    // is built before the fork because allocating memory in the child is not async-signal-safe.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pair[2];
    // Close-on-exec keeps both ends out of other programs this process may start.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        *error = std::string("no pipe for the browser: ") + std::strerror(errno);
        return false;
    }
    // Receives the browser's error output and is deleted with the profile folder. Failing to open
    // it or /dev/null is tolerated; the child then keeps the inherited descriptors.
    std::string logPath = (profile_ / "browser.log").string();
    int logFd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);

    pid_t pid = ::fork();
    if (pid < 0) {
        *error = std::string("the browser could not be started: ") + std::strerror(errno);
        ::close(pair[0]);
        ::close(pair[1]);
        if (logFd >= 0) ::close(logFd);
        if (nullFd >= 0) ::close(nullFd);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        ::setpgid(0, 0);
        int child = pair[1];
        if (nullFd >= 0) {
            ::dup2(nullFd, 0);
            ::dup2(nullFd, 1);
        }
        if (logFd >= 0) ::dup2(logFd, 2);
        // fd 3 and 4 may be taken by the descriptors being moved; go through a high number first.
        int high = ::fcntl(child, F_DUPFD, 10);
        if (high < 0) ::_exit(126);
        // Copies made by dup2 do not inherit close-on-exec, so 3 and 4 survive execv. Both name
        // the same socket, which carries each direction.
        if (::dup2(high, 3) < 0 || ::dup2(high, 4) < 0) ::_exit(126);
        ::close_range(5, ~0u, 0);
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid); // also here, so the group exists before either side goes on
    ::close(pair[1]);
    if (logFd >= 0) ::close(logFd);
    if (nullFd >= 0) ::close(nullFd);
    pid_ = pid;
    fd_ = pair[0];
    {
        // Clears the closed flag and messages of an earlier run before the new reader can add to
        // them.
        std::lock_guard lock(mutex_);
        inbound_ = {};
    }
    // The reader gets its own copy of the descriptor number, so it never reads fd_, which the main
    // thread changes without a lock.
    reader_ = std::thread([this, fd = fd_] { ReadLoop(fd); });
    return true;
}

void BrowserProcess::ReadLoop(int fd) {
    // Carries an unfinished message from one read to the next: receiving "ab", NUL, "c" queues
    // "ab" and keeps "c" here.
    std::string pending;
    std::array<char, 65536> buffer;
    std::string reason = "the browser closed its pipe";
    for (;;) {
        ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        // End of stream: the browser's end is closed, or Stop has shut the socket down.
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = std::string("the browser pipe failed: ") + std::strerror(errno);
            break;
        }
        // Finished messages are gathered without the lock, so the mutex is held only while they
        // are moved over.
        std::deque<std::string> complete;
        const char* data = buffer.data();
        size_t left = static_cast<size_t>(got);
        while (left > 0) {
            const void* nul = std::memchr(data, '\0', left);
            if (!nul) {
                pending.append(data, left);
                break;
            }
            size_t length = static_cast<const char*>(nul) - data;
            pending.append(data, length);
            complete.push_back(std::move(pending));
            // A moved-from string has unspecified content, so it is emptied explicitly before
            // reuse.
            pending.clear();
            data += length + 1;
            left -= length + 1;
        }
        // Only the unfinished rest is measured, after each read. Messages completed before it are
        // still queued ahead of the closed flag.
        bool tooLarge = pending.size() > kMaxMessageBytes;
        std::lock_guard lock(mutex_);
        for (auto& m : complete) inbound_.messages.push_back(std::move(m));
        if (tooLarge) {
            reason = "the browser sent a message beyond the size limit";
            inbound_.closed = true;
            inbound_.closeReason = reason;
            return;
        }
    }
    std::lock_guard lock(mutex_);
    inbound_.closed = true;
    inbound_.closeReason = reason;
}

// The message must hold no NUL byte of its own, since the browser would see two messages. After a
// false return part of the frame may already be sent, so the stream should not be used further.
bool BrowserProcess::Send(const std::string& message) {
    if (fd_ < 0) return false;
    std::string frame = message;
    frame.push_back('\0');
    size_t sent = 0;
    // One limit for the whole frame; partial progress does not extend it, and it is looked at only
    // while the socket is full.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sent < frame.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end this process.
        ssize_t n = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A browser that takes nothing for this long is treated as gone.
            if (std::chrono::steady_clock::now() > deadline) return false;
            ::usleep(1000);
            continue;
        }
        return false;
    }
    return true;
}

BrowserProcess::Inbound BrowserProcess::Take() {
    std::lock_guard lock(mutex_);
    Inbound out = std::move(inbound_);
    inbound_.messages.clear();
    // Put back so that every later Take reports the closure too, not only the first.
    inbound_.closed = out.closed;
    inbound_.closeReason = out.closeReason;
    return out;
}

void BrowserProcess::Stop() {
    // Wakes the reader out of a blocking recv; the descriptor itself stays open until the join.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        // Reaps the child so no zombie stays behind, retrying when a signal interrupts the wait.
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // Keeps a second Stop from signalling a process group whose number the system may have
        // reused.
        pid_ = -1;
    }
    // Must come before the close: a freed descriptor number can be reused at once, and the reader
    // would then read from something else.
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!profile_.empty()) {
        std::error_code ignored;
        // The error_code form does not throw on a failed removal, which matters because the
        // destructor calls this.
        std::filesystem::remove_all(profile_, ignored);
        profile_.clear();
    }
}

} // namespace Platform::WebView
