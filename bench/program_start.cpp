// The program's start as a player meets it, against the game-hub simulator with no added delay:
// from the process's start to the title dialog shown, and to signed in (a known guest on its
// second start, which signs in by itself) and to the lobby loaded (the title closed by the load
// gate, every icon in), beside the bare start of `kestro --frames 1`.
// Each iteration runs the real program. Reported: cpu_ms, the process's processor time up to that
// moment over all its threads (the client's own work, not its waits, which the frame pacing and
// the network spend asleep), wall_ms, the time since the program's start (for the bare start: the
// whole process, its quit included), and rss_kb, its resident memory then (for the bare start:
// its peak); the signed-in case also once the simulator's whole catalogue is loaded
// (catalogue_rss_kb).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/PeerProcess.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    bool ok = false;
    std::string output;
    double wallMs = 0;
    double cpuMs = 0; // the whole process, from rusage
    long maxRssKb = 0;
    // "process" lines printed by the script, in order.
    struct Mark {
        double cpuMs;
        long rssKb;
        double wallMs;
    };
    std::vector<Mark> marks;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program to its end with its output in a file, so a full pipe never blocks it.
Run RunProgram(const std::vector<std::string>& args, const fs::path& outputFile) {
    Run run;
    std::vector<std::string> argv{KESTRO_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.maxRssKb = usage.ru_maxrss;
    run.output = ReadFile(outputFile);
    static const std::regex mark(R"(process: cpu_ms ([0-9.]+) rss_kb (-?[0-9]+) wall_ms ([0-9.]+))");
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), mark), end; it != end; ++it)
        run.marks.push_back({std::stod((*it)[1]), std::stol((*it)[2]), std::stod((*it)[3])});
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// One simulator and one data folder for every case: the first start makes the guest account.
class Setting {
public:
    static Setting& Get() {
        static Setting setting;
        return setting;
    }
    const std::string& Error() const { return error_; }

    std::vector<std::string> Args(const std::string& script) const {
        std::vector<std::string> args{"--data-dir", folder_.Path().string(), "--config", config_.string()};
        if (!script.empty()) {
            const fs::path file = folder_.Path() / ("script-" + std::to_string(++scripts_) + ".txt");
            std::ofstream(file) << script;
            args.push_back("--script");
            args.push_back(file.string());
        }
        return args;
    }
    fs::path OutputFile() const { return folder_.Path() / "program.out"; }

private:
    Setting() {
        if (!simulator_.Start()) {
            error_ = "the simulator did not start: " + simulator_.Error();
            return;
        }
        // Fresh test keys for this run's data folder only.
        setenv("KESTRO_CACHED_USER_ID_KEY", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=", 1);
        setenv("KESTRO_APPLE_FIELDS_KEY", "HyAhIiMkJSYnKCkqKywtLi8wMTIzNDU2Nzg5Ojs8PT4=", 1);
        std::string asset = ReadFile(fs::path(KESTRO_SOURCE_DIR) / "resources" / "OstrelConfig.json");
        asset = std::regex_replace(asset, std::regex("http://127\\.0\\.0\\.1:8780"), simulator_.BaseUrl());
        config_ = folder_.Path() / "OstrelConfig.json";
        std::ofstream(config_) << asset;
        // A current build: the configuration's minimum version asks older ones to update.
        std::ofstream(folder_.Path() / "device.json") << "{\"versionCode\": 124}\n";
        std::ofstream(folder_.Path() / "facebook-sdk.json") << "{\"graphAddress\": \"" << simulator_.BaseUrl() << "/graph\"}\n";
        // The first start: an automatic guest sign-in, the terms accepted, the account stored.
        Run first = RunProgram(Args("popup await TOS_PP 30\n"
                                    "tap Popups/Foreground/TosPpDialog/Panel/AcceptButton\n"
                                    "lobby await signed-in 30\nquit\n"),
                               OutputFile());
        if (!first.ok || first.output.find("lobby: no") != std::string::npos ||
            first.output.find("not opened in time") != std::string::npos)
            error_ = "the first start did not sign in:\n" + first.output;
    }

    TestSupport::PeerProcess simulator_{"simulator.js", {"--port", "0"}};
    TestSupport::TempFolder folder_;
    fs::path config_;
    mutable int scripts_ = 0;
    std::string error_;
};

void Report(benchmark::State& state, double cpuMs, double wallMs, long rssKb) {
    state.SetIterationTime(cpuMs / 1000.0);
    state.counters["cpu_ms"] += cpuMs;
    state.counters["wall_ms"] += wallMs;
    state.counters["rss_kb"] += static_cast<double>(rssKb);
}

void Average(benchmark::State& state, std::initializer_list<const char*> names) {
    for (const char* name : names)
        state.counters[name] = benchmark::Counter(state.counters[name], benchmark::Counter::kAvgIterations);
}

void BM_BareStart(benchmark::State& state) {
    auto& setting = Setting::Get();
    if (!setting.Error().empty()) return state.SkipWithError(setting.Error().c_str());
    for (auto _ : state) {
        auto args = setting.Args("");
        args.insert(args.end(), {"--frames", "1"});
        Run run = RunProgram(args, setting.OutputFile());
        if (!run.ok) return state.SkipWithError("kestro --frames 1 failed");
        Report(state, run.cpuMs, run.wallMs, run.maxRssKb);
    }
    Average(state, {"cpu_ms", "wall_ms", "rss_kb"});
}

// The marks are taken by the script in the frame it sees the state.
void BM_StartToTitle(benchmark::State& state) {
    auto& setting = Setting::Get();
    if (!setting.Error().empty()) return state.SkipWithError(setting.Error().c_str());
    for (auto _ : state) {
        Run run = RunProgram(setting.Args("lobby await title 30\nprocess\nquit\n"), setting.OutputFile());
        if (!run.ok || run.marks.size() != 1) return state.SkipWithError(("no title dialog:\n" + run.output).c_str());
        Report(state, run.marks[0].cpuMs, run.marks[0].wallMs, run.marks[0].rssKb);
    }
    Average(state, {"cpu_ms", "wall_ms", "rss_kb"});
}

void BM_StartToSignedIn(benchmark::State& state) {
    auto& setting = Setting::Get();
    if (!setting.Error().empty()) return state.SkipWithError(setting.Error().c_str());
    for (auto _ : state) {
        Run run = RunProgram(setting.Args("lobby await signed-in 30\nprocess\ncatalogue load\nprocess\nquit\n"),
                             setting.OutputFile());
        if (!run.ok || run.marks.size() != 2) return state.SkipWithError(("no sign-in:\n" + run.output).c_str());
        Report(state, run.marks[0].cpuMs, run.marks[0].wallMs, run.marks[0].rssKb);
        state.counters["catalogue_rss_kb"] += static_cast<double>(run.marks[1].rssKb);
    }
    Average(state, {"cpu_ms", "wall_ms", "rss_kb", "catalogue_rss_kb"});
}

// The known guest's start up to the lobby load gate's end (the title closed by itself), then
// the resident memory once every icon stage of the catalogue has ended (icons_rss_kb).
void BM_StartToLobbyLoaded(benchmark::State& state) {
    auto& setting = Setting::Get();
    if (!setting.Error().empty()) return state.SkipWithError(setting.Error().c_str());
    for (auto _ : state) {
        Run run = RunProgram(setting.Args("lobby await loaded 60\nprocess\nbundles wait remaining\nprocess\nquit\n"), setting.OutputFile());
        if (!run.ok || run.marks.size() != 2 || run.output.find("lobby: loaded") == std::string::npos)
            return state.SkipWithError(("no lobby load:\n" + run.output).c_str());
        Report(state, run.marks[0].cpuMs, run.marks[0].wallMs, run.marks[0].rssKb);
        state.counters["icons_rss_kb"] += static_cast<double>(run.marks[1].rssKb);
    }
    Average(state, {"cpu_ms", "wall_ms", "rss_kb", "icons_rss_kb"});
}

BENCHMARK(BM_BareStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartToSignedIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartToLobbyLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
