// The main lobby row: building it from the simulator's full navigation reply (decoding the body,
// the catalogue hand-over, the columns and every button made, which takes a frame for the
// buttons' routines), and one lobby frame with the row shown. Process processor time; the goals
// are under 20 ms for the build and under 1 ms for the frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/App.h"
#include "framework/core/Config.h"
#include "framework/core/OstrelManager.h"
#include "framework/json/JsonText.h"
#include "lobby/catalogue/GameDataManager.h"
#include "lobby/navigator/LobbyNavigator.h"
#include "lobby/navigator/LobbyRowTemplates.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/NetServices.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "support/AppSettingsEnv.h"
#include "support/PeerProcess.h"

namespace {

using Morrowgate::KestroCasino::App;
using NavigationResponse = LobbyNavigator::NavigationResponse;

struct Lobby {
    Platform::ManualClock clock;
    Platform::Engine engine{clock};
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    TestSupport::AppSettingsEnv appSettings;
    GameDataManager* catalogue = nullptr;
    LobbyNavigator* navigator = nullptr;
    std::string body;

    bool Start(std::string& error) {
        Platform::Log::SetDefaultSinkEnabled(false);
        if (!simulator.Start()) {
            error = simulator.Error();
            return false;
        }
        Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        Ostrel::Core::Config config;
        config.GameHubServer = simulator.BaseUrl();
        Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>()->Initialize(config);
        auto http = std::make_shared<Platform::Net::CurlHttpClient>();
        Platform::Net::SetSharedHttpClient(http);
        App::Initialize();
        catalogue = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        LobbyRowTemplates::Register(engine);
        navigator = LobbyRowTemplates::BuildRow();
        Step(2);

        // The simulator's full navigation reply, as the wire brings it.
        std::mutex lock;
        std::atomic<bool> done{false};
        Platform::Net::HttpResponse response;
        http->Send(Platform::Net::HttpRequest(Platform::Net::HttpVerb::Get, simulator.BaseUrl() + "/navigation/?hash=bench"),
                   [&](Platform::Net::HttpResponse r) {
                       std::lock_guard<std::mutex> guard(lock);
                       response = std::move(r);
                       done = true;
                   });
        for (int i = 0; i < 1000 && !done; ++i) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> guard(lock);
        if (!done || response.statusCode != 200) {
            error = "no navigation reply from the simulator";
            return false;
        }
        body = response.body;
        // Every game has its pictures, so every game button is shown.
        auto reply = Ostrel::Json::Read<NavigationResponse>(body);
        for (const auto& game : reply.games.value_or(std::vector<Ostrel::GameHub::CoreGameInfo::Games>{})) {
            GameDataManager::MachineIcons icons;
            icons.tallButton = Platform::UI::Sprite::Create("tall", 360, 700);
            icons.tallLogo = Platform::UI::Sprite::Create("logo", 300, 110);
            icons.squareButton = Platform::UI::Sprite::Create("square", 360, 340);
            icons.squareLogo = Platform::UI::Sprite::Create("logo", 300, 110);
            catalogue->newMachineIcons[game.Id.value_or("")] = icons;
        }
        return true;
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60);
            engine.Step();
        }
    }

    // Decodes the body, hands it over and steps until every button is made.
    void Build() {
        navigator->OnNavigationSuccess(Ostrel::Json::Read<NavigationResponse>(body));
        int frames = 0;
        while (!navigator->IsRowComplete() && frames++ < 100) Step(1);
    }
};

std::unique_ptr<Lobby>& Holder() {
    static std::unique_ptr<Lobby> lobby;
    return lobby;
}

Lobby& Shared(benchmark::State& state) {
    auto& lobby = Holder();
    static std::string error;
    if (!lobby && error.empty()) {
        lobby = std::make_unique<Lobby>();
        if (!lobby->Start(error)) lobby.reset();
    }
    if (!lobby) state.SkipWithError(error.c_str());
    return *lobby;
}

void BM_BuildRowFromSimulatorReply(benchmark::State& state) {
    auto& lobby = Shared(state);
    if (state.error_occurred()) return;
    for (auto _ : state) lobby.Build();
    state.counters["columns"] = static_cast<double>(lobby.navigator->columns.size());
    state.counters["body_kb"] = static_cast<double>(lobby.body.size()) / 1024.0;
}

// The share of the build that is the decoding alone.
void BM_DecodeNavigationReply(benchmark::State& state) {
    auto& lobby = Shared(state);
    if (state.error_occurred()) return;
    for (auto _ : state) benchmark::DoNotOptimize(Ostrel::Json::Read<NavigationResponse>(lobby.body));
}

void BM_LobbyFrameWithRow(benchmark::State& state) {
    auto& lobby = Shared(state);
    if (state.error_occurred()) return;
    lobby.Build();
    for (auto _ : state) lobby.Step(1);
}

} // namespace

BENCHMARK(BM_BuildRowFromSimulatorReply)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeNavigationReply)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyFrameWithRow)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scene goes before the statics its components leave on destruction (the event registry).
    Holder().reset();
    return 0;
}
