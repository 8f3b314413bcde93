// A game launch on the web game host in the warm headless browser, against the simulator with no
// delay, on the fixture game page of the default road (no launch token). Per launch:
//   injected_ms  from the game request to the bridge injected (the page finished and armed)
//   ready_ms     from the game request to the page's ready message at the machine session
//   page_ms      the same page's own load in a bare view (load call to load event)
//   ours_ms      injected_ms - page_ms: our part beyond the page's own load (goal < 300 ms)
// And one priority message from the page to the machine session (stamped in the page, read at
// the session; the host is pumped every 0.5 ms, so frame pacing is not in it): p50_ms, p99_ms
// (goal < 5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/OstrelManager.h"
#include "games/MachineSession.h"
#include "games/WebviewHelper.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/webview/ChromiumHost.h"
#include "support/PeerProcess.h"
#include "support/TempFolder.h"

namespace {

using Morrowgate::KestroCasino::MachineSession;
using Morrowgate::KestroCasino::WebviewHelper;
using Clock = std::chrono::steady_clock;

// Wall-clock milliseconds since the Unix epoch, with the fraction kept. The page stamps its
// messages on the same scale, so the two can be subtracted; the steady clock used elsewhere has no
// epoch in common with the page.
double EpochMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct Session final : MachineSession {
    // Nothing else here clears the flag. If it stayed true from the previous launch, the next wait
    // for ready would end at once with an old readyAt.
    void SetActiveMachineData(const Ostrel::GameHub::CoreGameInfo::Games&) override { ready = false; }
    void ProcessWebviewEvent(const std::map<std::string, std::string>& args) override {
        // Taken before the parse, so decoding the batch does not count in ready_ms.
        auto at = Clock::now();
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // object, so the batch is dropped on the next line.
        auto doc = nlohmann::json::parse(args.at("data"), nullptr, false);
        if (!doc.is_object()) return;
        // A missing eventJson is inserted as null, and looping over null runs zero times.
        for (const auto& m : doc["eventJson"]) {
            if (!m.is_object()) continue;
            if (m.value("name", "") == "gameReady" && !ready) {
                ready = true;
                readyAt = at;
            }
            // The end time is read after the parse, so each sample includes decoding the batch.
            // Messages without a stamp add no sample.
            if (m.value("name", "") == "round_complete" && m.contains("stamp"))
                priorityMs.push_back(EpochMs() - m["stamp"].get<double>());
        }
    }
    std::string GetActiveMachineProvider() const override { return "Kestro"; }
    bool ready = false;
    Clock::time_point readyAt;
    std::vector<double> priorityMs;
};

// Members are destroyed in reverse order: the host goes before the temp folder its browser uses,
// and the engine before the clock it refers to.
struct Bench {
    Platform::SystemClock clock;
    Platform::Engine engine{clock};
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    TestSupport::TempFolder temp;
    std::unique_ptr<Platform::WebView::ChromiumHost> host;
    WebviewHelper* helper = nullptr;
    Session session;
    std::string page;

    bool Start(std::string& error) {
        Platform::Log::SetDefaultSinkEnabled(false);
        if (!simulator.Start()) {
            error = simulator.Error();
            return false;
        }
        Ostrel::Core::Config config;
        config.GameHubServer = simulator.BaseUrl();
        Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>()->Initialize(config);
        Platform::WebView::ChromiumSettings settings;
        settings.browser.tempRoot = temp.Path();
        host = std::make_unique<Platform::WebView::ChromiumHost>(std::move(settings));
        MachineSession::Register(&session);
        helper = Platform::GameObject::Create("WebviewHelper")->AddComponent<WebviewHelper>();
        // The helper gets a plain pointer while Bench keeps ownership, so the host must outlive
        // the helper's use of it.
        helper->_webViewTemplate = host.get();
        page = "http://127.0.0.1:" + std::to_string(simulator.Port()) + "/__games/generic/index.html?lang=en";
        engine.Step();
        // Warm: the browser is up and has the page once.
        double ignored = 0;
        // The comma expression runs only when the load fails: it fills in error, then yields
        // false.
        return PageLoadMs(ignored) || (error = "the page did not load", false);
    }

    // Tests the condition before the deadline and before pumping, so one that already holds costs
    // nothing. A change is noticed only after the engine step and the sleep, which adds roughly
    // half a millisecond to times read on return.
    template <class Pred>
    bool PumpUntil(Pred pred, double limitSeconds = 30) {
        const auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!pred()) {
            if (Clock::now() > end) return false;
            host->Pump();
            engine.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }

    // Each call uses a new view. The end is read after PumpUntil returns, as injectedAt is, so
    // both sides of ours_ms carry the same polling delay. On a timeout ms is left untouched.
    bool PageLoadMs(double& ms) {
        auto view = host->CreateView();
        bool done = false;
        auto sub = view->OnLoadFinished([&](const std::string&) { done = true; });
        const auto start = Clock::now();
        view->Load(page);
        if (!PumpUntil([&] { return done; })) return false;
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return true;
    }

    Ostrel::GameHub::CoreGameInfo::Games Game() const {
        Ostrel::GameHub::CoreGameInfo::Games game;
        game.Name = "web_kestro";
        game.Provider = "Kestro";
        game.Url = page;
        game.Betlines = "1,5,10,20";
        game.BetLevels = std::vector<Ostrel::GameHub::CoreGameInfo::BetLevels>{{1, 100, 0}, {2, 500, 0}};
        return game;
    }

};

// Sorts its own copy and rounds to the nearest index. For 300 samples, p = 0.99 gives 0.99 * 299 +
// 0.5 = 296.51, so index 296, with three larger samples above it. The empty case must return
// first, since size() - 1 would wrap.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void BM_GameLaunch(benchmark::State& state) {
    Bench bench;
    std::string error;
    if (!bench.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double injected = 0, ready = 0, pageLoad = 0;
    for (auto _ : state) {
        double pageMs = 0;
        // The bare load is kept out of the benchmark's own time and reaches the results only
        // through page_ms and ours_ms.
        state.PauseTiming();
        if (!bench.PageLoadMs(pageMs)) {
            state.SkipWithError("the bare page did not load");
            return;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        bench.helper->LaunchGameFromGameInfo(bench.Game(), "bench");
        // The view may not exist yet, hence the null test first; full alpha is the sign that the
        // bridge is in.
        if (!bench.PumpUntil([&] { return bench.helper->_webView && bench.helper->_webView->Alpha() == 1.0f; })) {
            state.SkipWithError("the bridge was not injected");
            return;
        }
        const auto injectedAt = Clock::now();
        if (!bench.PumpUntil([&] { return bench.session.ready; })) {
            state.SkipWithError("the page did not report ready");
            return;
        }
        injected += std::chrono::duration<double, std::milli>(injectedAt - start).count();
        // Uses the session's own stamp rather than the end of the wait, so a ready message that
        // came before injectedAt was read still gets its true time.
        ready += std::chrono::duration<double, std::milli>(bench.session.readyAt - start).count();
        pageLoad += pageMs;
        state.PauseTiming();
        bench.helper->ReturnToLobby();
        // The condition never holds, so this simply pumps for 50 ms to let the return to the lobby
        // proceed before the next launch; the false result is expected.
        bench.PumpUntil([] { return false; }, 0.05);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["injected_ms"] = injected / n;
    state.counters["ready_ms"] = ready / n;
    state.counters["page_ms"] = pageLoad / n;
    state.counters["ours_ms"] = (injected - pageLoad) / n;
    // The helper's object is destroyed and a frame stepped while the session is still registered.
    // The session is then unregistered before bench goes, so no pointer to it is left behind.
    bench.helper->Object().Destroy();
    bench.engine.Step();
    MachineSession::Register(nullptr);
}

void BM_PriorityMessage(benchmark::State& state) {
    Bench bench;
    std::string error;
    if (!bench.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench.helper->LaunchGameFromGameInfo(bench.Game(), "bench");
    if (!bench.PumpUntil([&] { return bench.session.ready; })) {
        state.SkipWithError("the page did not report ready");
        return;
    }
    for (auto _ : state) {
        // Waiting for the count to grow keeps one message in flight at a time, so samples do not
        // queue behind each other.
        const size_t before = bench.session.priorityMs.size();
        // timeOrigin plus now() is epoch milliseconds, matching EpochMs. The closing 0 makes the
        // script's result a plain number.
        bench.helper->_webView->Evaluate(
            "window.fixtureSay({name:'round_complete', stamp: performance.timeOrigin + performance.now()}); 0", nullptr);
        if (!bench.PumpUntil([&] { return bench.session.priorityMs.size() > before; })) {
            state.SkipWithError("the priority message did not arrive");
            return;
        }
    }
    state.counters["p50_ms"] = Percentile(bench.session.priorityMs, 0.5);
    state.counters["p99_ms"] = Percentile(bench.session.priorityMs, 0.99);
    bench.helper->ReturnToLobby();
    bench.helper->Object().Destroy();
    bench.engine.Step();
    MachineSession::Register(nullptr);
}

} // namespace

// A fixed count keeps the costly setup to one run. Real time is used because the work happens
// largely in other processes while this thread sleeps.
BENCHMARK(BM_GameLaunch)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PriorityMessage)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
