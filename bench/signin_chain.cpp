// A guest sign-in of a known player (no terms dialog) against the game-hub simulator, which holds
// every answer for a fixed delay. The chain's requests depend on each other, so its time is at
// least the dependent round trips times the delay; "overhead" is the chain's time over that
// floor (it should stay under 1.1) and "client_us" the main thread's own work per sign-in: the
// time spent in frames rather than between them, less what the same frames cost when idle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/App.h"
#include "app/config/CasinoConfig.h"
#include "framework/core/OstrelManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/NetServices.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "support/AppSettingsEnv.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

namespace {

using Morrowgate::KestroCasino::App;
using Clock = std::chrono::steady_clock;

// The connection check, "/auth/v4", "/getalluserdata", the terms read and "/me".
constexpr int kDependentRoundTrips = 5;

struct Session {
    Platform::SystemClock clock;
    Platform::Engine engine{clock};
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    TestSupport::AppSettingsEnv appSettings;
    App* app = nullptr;
    double framesSeconds = 0;
    long long frames = 0;

    bool Start(std::string& error) {
        Platform::Log::SetDefaultSinkEnabled(false);
        if (!simulator.Start()) {
            error = simulator.Error();
            return false;
        }
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator.BaseUrl());
        admin->Route("GET", "/hc/index.html", TestSupport::SimulatorAnswer::Text("<html/>"));
        Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        Ostrel::Core::Config config;
        config.GameHubServer = simulator.BaseUrl();
        config.MachineIconServer = simulator.BaseUrl() + "/";
        Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>()->Initialize(config);
        Platform::Net::SetSharedHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        App::Initialize();
        app = App::Instance();
        bool loaded = false;
        app->FetchServerConfig([&] { loaded = true; }, nullptr);
        if (!RunUntil([&] { return loaded && app->CasinoConfig(); })) {
            error = "no configuration";
            return false;
        }
        // The terms are accepted on this device: the chain runs through without a dialog.
        Platform::LocalSettings::Current()->SetInt(App::PRIVACY_VERSION_INT, app->CasinoConfig()->tosPp->Version);
        return true;
    }

    template <class Pred>
    bool RunUntil(Pred pred, double limitSeconds = 20) {
        const auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!pred()) {
            if (Clock::now() > end) return false;
            const auto before = Clock::now();
            engine.Step();
            framesSeconds += std::chrono::duration<double>(Clock::now() - before).count();
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }

    void Delay(int ms) {
        auto [status, reply] = admin->Call("POST", "/delay", "{\"ms\":" + std::to_string(ms) + "}");
        (void)status, (void)reply;
    }

    ~Session() {
        if (app) app->Object().Destroy();
        engine.Step();
        Platform::Net::SetSharedHttpClient(nullptr);
    }
};

void BM_GuestSignIn(benchmark::State& state) {
    const int delayMs = static_cast<int>(state.range(0));
    Session session;
    std::string error;
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One sign-in without the delay makes the account; the later ones find it.
    int done = 0;
    auto signIn = [&] {
        const int before = done;
        session.app->AuthenticateAsGuest([&] { done++; }, [&](const std::string&) { done = -1000; });
        return session.RunUntil([&] { return done != before; }) && done > before;
    };
    if (!signIn()) {
        state.SkipWithError("the first sign-in failed");
        return;
    }
    session.Delay(delayMs);
    // What a frame costs with nothing to do, taken off the frames of the sign-ins below.
    session.framesSeconds = 0;
    session.frames = 0;
    const auto idleEnd = Clock::now() + std::chrono::milliseconds(300);
    session.RunUntil([&] { return Clock::now() > idleEnd; });
    const double idleFrameSeconds = session.framesSeconds / static_cast<double>(std::max(1LL, session.frames));
    double chainSeconds = 0;
    session.framesSeconds = 0;
    session.frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!signIn()) {
            state.SkipWithError("a sign-in failed");
            return;
        }
        chainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double perSignIn = chainSeconds / static_cast<double>(state.iterations());
    state.counters["overhead"] = perSignIn / (kDependentRoundTrips * delayMs / 1000.0);
    const double workSeconds = session.framesSeconds - idleFrameSeconds * static_cast<double>(session.frames);
    state.counters["client_us"] = workSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["idle_frame_us"] = idleFrameSeconds * 1e6;
}

BENCHMARK(BM_GuestSignIn)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
