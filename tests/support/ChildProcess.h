#pragma once
// Runs a command-line program (found on PATH) to completion for one test: writes the given
// standard input, collects standard output and standard error, and kills the program (and
// anything it started) when the time limit passes, so a stuck tool fails the test, never hangs it.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

struct ChildResult {
    bool started = false;  // false when the program could not be run at all
    bool timedOut = false;
    int exitCode = -1;     // the exit status, or -1 when killed by a signal
    std::string output;    // standard output
    std::string errors;    // standard error, or why the program could not be started
};

ChildResult RunChild(const std::vector<std::string>& argv, std::string_view input = {},
                     std::chrono::milliseconds timeout = std::chrono::seconds(20));

} // namespace TestSupport
