/*
 * Runs a program with its three standard streams on pipes and gathers the result. RunChild forks,
 * learns through a fourth pipe whether exec worked, then uses one poll loop to feed input and
 * drain both outputs until these close or the deadline passes. Serving all the streams together
 * avoids a deadlock in which the child blocks on a full output pipe while the parent blocks
 * writing input. The child is reaped last, which supplies the exit code.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {
namespace {

// Resetting to -1 makes a second close harmless and tells the poll loop to leave this stream out.
void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

} // namespace

ChildResult RunChild(const std::vector<std::string>& argv, std::string_view input,
                     std::chrono::milliseconds timeout) {
    ChildResult result;
    if (argv.empty()) {
        result.errors = "no program given";
        return result;
    }
    // A child that exits before reading all its input must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    int in[2], out[2], err[2], status[2];
    // The status pipe closes itself on a successful exec, so the parent reads end of file; a
    // failed exec sends errno instead.
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0 || pipe2(status, O_CLOEXEC) != 0) {
        result.errors = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    pid_t pid = fork();
    if (pid < 0) {
        result.errors = std::string("fork: ") + std::strerror(errno);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], status[0], status[1]}) close(fd);
        return result;
    }
    if (pid == 0) {
        // The child leads its own process group, so the time-out can kill its descendants too.
        setpgid(0, 0);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], status[0]}) close(fd);
        std::vector<char*> raw;
        for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        int code = errno;
        (void)!write(status[1], &code, sizeof code);
        // _exit skips the exit handlers and stdio buffers copied from the test process.
        _exit(127);
    }
    // The parent must drop its copies of the child's ends: with status[1] open the read below
    // would block, and with the output ends open end of file would never come.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    close(status[1]);
    int execError = 0;
    bool execFailed = read(status[0], &execError, sizeof execError) == sizeof execError;
    close(status[0]);

    int writeFd = in[1], outFd = out[0], errFd = err[0];
    fcntl(writeFd, F_SETFL, O_NONBLOCK);
    std::size_t sent = 0;
    // With nothing to send, closing at once gives the child end of file on its input.
    if (input.empty()) CloseFd(writeFd);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (outFd >= 0 || errFd >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            kill(-pid, SIGKILL);
            break;
        }
        pollfd fds[3];
        int count = 0;
        if (outFd >= 0) fds[count++] = {outFd, POLLIN, 0};
        if (errFd >= 0) fds[count++] = {errFd, POLLIN, 0};
        if (writeFd >= 0) fds[count++] = {writeFd, POLLOUT, 0};
        int ready = poll(fds, static_cast<nfds_t>(count), static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        for (int i = 0; i < count; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == writeFd) {
                ssize_t n = write(writeFd, input.data() + sent, input.size() - sent);
                if (n > 0) sent += static_cast<std::size_t>(n);
                // A lasting error such as EPIPE means the child stopped reading; the rest counts
                // as sent, so the pipe is closed and output collection continues.
                if (n < 0 && errno != EAGAIN && errno != EINTR) sent = input.size();
                if (sent == input.size()) CloseFd(writeFd);
                continue;
            }
            char chunk[4096];
            ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            bool isOut = fds[i].fd == outFd;
            if (n <= 0) {
                CloseFd(isOut ? outFd : errFd);
                continue;
            }
            (isOut ? result.output : result.errors).append(chunk, static_cast<std::size_t>(n));
        }
    }
    CloseFd(writeFd);
    CloseFd(outFd);
    CloseFd(errFd);

    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (execFailed) {
        result.errors = "cannot run " + argv[0] + ": " + std::strerror(execError);
        return result;
    }
    result.started = true;
    // A child killed by a signal, including by the time-out, keeps the exit code -1.
    if (WIFEXITED(wstatus)) result.exitCode = WEXITSTATUS(wstatus);
    return result;
}

} // namespace TestSupport
