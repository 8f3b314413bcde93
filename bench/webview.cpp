// The web view over the real headless browser, with fixture pages from the game-hub simulator
// on loopback: launch to the first page finished; a new page to finished with the browser warm;
// page-to-app message latency (p50, p99); an evaluation's round trip; the browser's memory with
// one page (all its processes: PSS and RSS); 50 open/close cycles: memory growth and page
// targets left. The host is pumped every 0.2 ms here, so the figures are the layer's own and
// not the frame loop's pacing (which adds up to one frame, 16.7 ms, to any callback).
#include <benchmark/benchmark.h>

#include "platform/log/Log.h"
#include "platform/storage/TextFile.h"
#include "platform/webview/ChromiumHost.h"
#include "support/PeerProcess.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using namespace Platform::WebView;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// One instance serves all benchmarks here. A failed start is kept in ok rather than thrown, so
// each benchmark tests ok before it opens a page and skips with an error instead.
struct Peer {
    Peer() : simulator("simulator.js", {"--port", "0"}) {
        // Each load's log lines would bury the figures.
        Platform::Log::SetDefaultSinkEnabled(false);
        ok = simulator.Start();
        // Built after Start because the simulator is launched with port 0, so its real port is not
        // known before then.
        origin = "http://127.0.0.1:" + std::to_string(simulator.Port());
    }
    std::string Page(const std::string& name) const { return origin + "/__pages/" + name; }
    TestSupport::PeerProcess simulator;
    TestSupport::TempFolder temp;
    bool ok = false;
    std::string origin;
};

Peer& SharedPeer() {
    static Peer peer;
    return peer;
}

ChromiumSettings Settings() {
    ChromiumSettings settings;
    settings.browser.tempRoot = SharedPeer().temp.Path();
    return settings;
}

// Tests the condition before the deadline, so one that already holds returns true without a pump
// or a sleep. The deadline is looked at between pumps, so a slow Pump can overrun the bound. The
// 200 microsecond sleep also limits how finely callers can time: an answer that is not ready at
// one test is seen a sleep later at the earliest.
bool PumpUntil(ChromiumHost& host, const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(30)) {
    auto end = Clock::now() + bound;
    while (!done()) {
        if (Clock::now() > end) return false;
        host.Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Loads the page; false when it failed or did not end.
bool LoadPage(ChromiumHost& host, WebView& view, const std::string& address) {
    // Empty while the load is pending, then true or false by whichever callback ran last. It is
    // declared before a and b, so what the registrations return is destroyed before the variable
    // their callbacks write to.
    std::optional<bool> ok;
    auto a = view.OnLoadFinished([&](const std::string&) { ok = true; });
    auto b = view.OnLoadFailed([&](const LoadFailure&) { ok = false; });
    view.Load(address);
    return PumpUntil(host, [&] { return ok.has_value(); }) && *ok;
}

// Turns the callback into a blocking call. An empty result means no answer came within the 30 s
// bound; an answer that did come can still have ok false, so callers test both.
std::optional<EvaluateResult> Eval(ChromiumHost& host, WebView& view, const std::string& script,
                                   ScriptWorld world = ScriptWorld::Page) {
    std::optional<EvaluateResult> answer;
    view.Evaluate(script, [&](const EvaluateResult& r) { answer = r; }, world);
    if (!PumpUntil(host, [&] { return answer.has_value(); })) return std::nullopt;
    return answer;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Memory of every process whose command line names the profile folder (the browser's all do).
struct Memory {
    // PSS splits a shared page among the processes that map it, so its sum over the browser's
    // processes does not count that page repeatedly. The RSS sum does, and is the larger figure.
    double pssMb = 0;
    double rssMb = 0;
    int processes = 0;
};

// Finds the line that starts with key and reads the number after it: "Pss:   1234 kB" gives 1234,
// as atol skips the blanks and stops at the unit. The colon in the key keeps "Pss:" from matching
// "Pss_Anon:". A file that cannot be opened, or has no such line, gives 0.
long SmapsValueKb(const fs::path& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return 0;
}

Memory BrowserMemory(const std::string& profileRoot) {
    Memory m;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Process folders in /proc have all-digit names; the other entries are passed over.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        // A process may end between the listing and this read; the empty fallback then fails the
        // match below and the process is left out.
        const std::string line = Platform::ReadTextFile(entry.path() / "cmdline").value_or("");
        if (line.find(profileRoot) == std::string::npos) continue;
        ++m.processes;
        m.pssMb += SmapsValueKb(entry.path() / "smaps_rollup", "Pss:") / 1024.0;
        m.rssMb += SmapsValueKb(entry.path() / "smaps_rollup", "Rss:") / 1024.0;
    }
    return m;
}

// The goal is only shown beside the figure; nothing compares the two, so a missed goal does not
// fail the run.
void Report(benchmark::State& state, const char* goal) { state.SetLabel(goal); }

void BM_LaunchToFirstPage(benchmark::State& state) {
    if (!SharedPeer().ok) return state.SkipWithError("the simulator did not start");
    for (auto _ : state) {
        auto start = Clock::now();
        ChromiumHost host(Settings());
        auto view = host.CreateView();
        if (!LoadPage(host, *view, SharedPeer().Page("blank.html"))) return state.SkipWithError("no first page");
        // The time is taken before the view and host are closed, so shutdown is not part of the
        // figure.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        view.reset();
        host.Shutdown();
    }
    Report(state, "goal <= 500 ms");
}
BENCHMARK(BM_LaunchToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

ChromiumHost& WarmHost() {
    // Settings() completes the shared peer before this host is constructed, so at exit the host is
    // destroyed first, while its temporary folder and the simulator still exist.
    static ChromiumHost host(Settings());
    // Runs in the first call only, which puts the first page load ahead of the caller's timed
    // loop.
    static bool warmed = [] {
        auto view = host.CreateView();
        return LoadPage(host, *view, SharedPeer().Page("blank.html"));
    }();
    (void)warmed;
    return host;
}

void BM_WarmPage(benchmark::State& state) {
    if (!SharedPeer().ok) return state.SkipWithError("the simulator did not start");
    ChromiumHost& host = WarmHost();
    for (auto _ : state) {
        auto start = Clock::now();
        // Scoped to the iteration: the view closes after the time is set, so closing it is not
        // measured.
        auto view = host.CreateView();
        if (!LoadPage(host, *view, SharedPeer().Page("blank.html"))) return state.SkipWithError("no page");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, "goal <= 150 ms");
}
BENCHMARK(BM_WarmPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EvaluateRoundTrip(benchmark::State& state) {
    if (!SharedPeer().ok) return state.SkipWithError("the simulator did not start");
    ChromiumHost& host = WarmHost();
    // One page serves all iterations, leaving just the evaluation and the pumping inside the timed
    // span.
    auto view = host.CreateView();
    if (!LoadPage(host, *view, SharedPeer().Page("blank.html"))) return state.SkipWithError("no page");
    for (auto _ : state) {
        auto start = Clock::now();
        auto r = Eval(host, *view, "1 + 1");
        if (!r || !r->ok) return state.SkipWithError("no answer");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, "goal <= 2 ms");
}
BENCHMARK(BM_EvaluateRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// The page stamps each message with the shared wall clock; the app stamps its arrival.
void BM_MessageLatency(benchmark::State& state) {
    if (!SharedPeer().ok) return state.SkipWithError("the simulator did not start");
    ChromiumHost& host = WarmHost();
    auto view = host.CreateView();
    view->TrustOrigin(SharedPeer().origin);
    std::vector<double> latencies;
    auto sub = view->OnMessage([&](const std::string& m) {
        // Both stamps are milliseconds since the epoch, so a message stamped 1000.0 that arrives
        // at 1003.5 adds 3.5. The message must be a plain number, or stod throws.
        double now = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
        latencies.push_back(now - std::stod(m));
    });
    if (!LoadPage(host, *view, SharedPeer().Page("blank.html"))) return state.SkipWithError("no page");
    const int count = 500;
    for (auto _ : state) {
        latencies.clear();
        // The promise resolves after the last post. With 500 messages 2 ms apart that takes about
        // a second at least, well inside Eval's 30 s bound.
        auto sent = Eval(host, *view,
                         "new Promise((done) => { let n = 0; const t = setInterval(() => {"
                         " kestroPostMessage(String(performance.timeOrigin + performance.now()));"
                         " if (++n === " + std::to_string(count) + ") { clearInterval(t); done(n); } }, 2); })",
                         ScriptWorld::App);
        if (!sent || !sent->ok) return state.SkipWithError("the page did not post");
        // The evaluation's answer does not show that each message has been delivered, so the
        // arrivals are awaited separately.
        if (!PumpUntil(host, [&] { return latencies.size() >= static_cast<size_t>(count); }))
            return state.SkipWithError("messages were lost");
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    // With 500 sorted values this is index 495, which leaves four larger ones. The wait above
    // ensures the list is not empty here.
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["messages"] = static_cast<double>(latencies.size());
    Report(state, "goal p99 <= 10 ms");
}
BENCHMARK(BM_MessageLatency)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryAndCycles(benchmark::State& state) {
    if (!SharedPeer().ok) return state.SkipWithError("the simulator did not start");
    for (auto _ : state) {
        // A folder of its own keeps the warm host's browser, which may still be running under the
        // shared folder, out of the memory sums. Declared before the host, it also outlives it.
        TestSupport::TempFolder own;
        ChromiumSettings settings;
        settings.browser.tempRoot = own.Path();
        ChromiumHost host(settings);
        auto view = host.CreateView();
        if (!LoadPage(host, *view, SharedPeer().Page("blank.html"))) return state.SkipWithError("no page");
        const std::string profiles = (own.Path() / "kestro-browser-").string();
        // Waits 1.5 s while still pumping, so the host goes on handling events before memory is
        // read.
        auto settle = [&] {
            auto until = Clock::now() + std::chrono::milliseconds(1500);
            PumpUntil(host, [&] { return Clock::now() > until; });
        };
        auto targets = [&] {
            std::optional<int> count;
            host.CountPageTargets([&](int c) { count = c; });
            PumpUntil(host, [&] { return count.has_value(); });
            return count.value_or(-1);
        };
        settle();
        Memory one = BrowserMemory(profiles);
        int targetsBefore = targets();
        // Each cycle's view closes at the end of its pass while the first view stays open, so both
        // readings are taken with one page open.
        for (int i = 0; i < 50; ++i) {
            auto cycle = host.CreateView();
            if (!LoadPage(host, *cycle, SharedPeer().Page("blank.html"))) return state.SkipWithError("a cycle failed");
        }
        settle();
        Memory after = BrowserMemory(profiles);
        int targetsAfter = targets();
        state.counters["one_page_pss_mb"] = one.pssMb;
        state.counters["one_page_rss_mb"] = one.rssMb;
        state.counters["processes"] = one.processes;
        state.counters["cycles_pss_growth_mb"] = after.pssMb - one.pssMb;
        state.counters["cycles_rss_growth_mb"] = after.rssMb - one.rssMb;
        // The page that stays open is in both counts and cancels out: 1 before and 1 after gives
        // 0, while 3 after would give 2.
        state.counters["targets_left"] = targetsAfter - targetsBefore;
        view.reset();
        host.Shutdown();
    }
    Report(state, "goal: growth <= 20 MB, no target left");
}
BENCHMARK(BM_MemoryAndCycles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
