/*
 * Runs a Node.js script as a child process whose standard output is first read for a ready line
 * and then collected in the background. Start forks, parses the port from that line and hands the
 * pipe to a drain thread; Output reads what the thread gathered under a shared mutex. Stop ends
 * the process group, joins the thread and closes the pipe, and also cleans up after a failed Start
 * or at destruction.
 */
#include "support/PeerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

// pid and out are -1 when there is nothing to reap or close. The mutex guards output, which the
// drain thread and Output() share.
struct PeerProcess::Impl {
    pid_t pid = -1;
    int out = -1;
    std::thread drain;
    mutable std::mutex mutex;
    std::string output;
};

PeerProcess::PeerProcess(std::string script, std::vector<std::string> args)
    : impl_(std::make_unique<Impl>()), script_(std::move(script)), args_(std::move(args)) {}

PeerProcess::~PeerProcess() { Stop(); }

std::string PeerProcess::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string PeerProcess::Output() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->output;
}

bool PeerProcess::Start(std::chrono::milliseconds timeout) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    std::string path = std::string(KESTRO_TEST_PEER_DIR) + "/" + script_;
    std::vector<std::string> argv{"node", path};
    argv.insert(argv.end(), args_.begin(), args_.end());

    pid_t pid = fork();
    if (pid < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // A separate group lets Stop signal the peer together with processes it started.
        setpgid(0, 0);
        // The peer ends with the test process, even when the test aborts.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Covers a parent that died before prctl took effect: the child then already belongs to
        // process 1 and would get no death signal.
        if (getppid() == 1) _exit(127);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execvp("node", raw.data());
        _exit(127);
    }
    close(fds[1]);
    impl_->pid = pid;
    impl_->out = fds[0];

    // Read until the ready line, bounded by the time-out.
    std::string buffer;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error_ = "peer " + script_ + " did not report ready in time; output: " + buffer;
            Stop();
            return false;
        }
        pollfd p{impl_->out, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        char chunk[512];
        ssize_t n = read(impl_->out, chunk, sizeof chunk);
        if (n <= 0) {
            error_ = "peer " + script_ + " exited before it was ready; output: " + buffer;
            Stop();
            return false;
        }
        buffer.append(chunk, static_cast<size_t>(n));
        // The line may arrive in pieces, so the whole buffer is searched each time and the port is
        // parsed only once its newline is there. "READY 4100\nhi" gives port 4100 and leaves "hi"
        // as the first output.
        auto pos = buffer.find("READY ");
        auto end = pos == std::string::npos ? pos : buffer.find('\n', pos);
        if (end != std::string::npos) {
            port_ = std::atoi(buffer.c_str() + pos + 6);
            impl_->output = buffer.substr(end + 1);
            break;
        }
    }
    // Reading goes on after start-up because a full pipe would block the peer. The raw pointer
    // stays valid, as the destructor joins this thread through Stop before impl_ is freed.
    impl_->drain = std::thread([impl = impl_.get()] {
        char chunk[4096];
        while (true) {
            ssize_t n = read(impl->out, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            std::lock_guard lock(impl->mutex);
            impl->output.append(chunk, static_cast<size_t>(n));
        }
    });
    return true;
}

// Repeated calls do nothing more, since each resource is marked as released.
void PeerProcess::Stop() {
    if (impl_->pid > 0) {
        kill(-impl_->pid, SIGTERM);
        int status = 0;
        // Allows about one second, 50 waits of 20 ms, for a clean exit before SIGKILL.
        for (int i = 0; i < 50; ++i) {
            if (waitpid(impl_->pid, &status, WNOHANG) == impl_->pid) {
                impl_->pid = -1;
                break;
            }
            usleep(20000);
        }
        if (impl_->pid > 0) {
            kill(-impl_->pid, SIGKILL);
            waitpid(impl_->pid, &status, 0);
            impl_->pid = -1;
        }
    }
    // The join comes after the kill, because the thread ends at end of file, and before the close,
    // so it never reads a closed descriptor.
    if (impl_->drain.joinable()) impl_->drain.join();
    if (impl_->out >= 0) {
        close(impl_->out);
        impl_->out = -1;
    }
}

} // namespace TestSupport
