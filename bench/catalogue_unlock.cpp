// One "unlockedGames" push of N distinct game ids applied by the catalogue (a 1 MiB frame holds
// about 80,000), into a catalogue whose lists hold 500 games. The time per id should stay flat as
// N grows; the "per_id" counter (seconds per id) shows it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "events/lobby/SpotlightGamesUnlockEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/MemoryLocalSettings.h"

namespace {

using Morrowgate::KestroCasino::SpotlightGamesUnlockEvent;

std::vector<Ostrel::GameHub::CoreGameInfo::GamesLists> Lists() {
    Ostrel::GameHub::CoreGameInfo::GamesLists list;
    list.Id = "L1";
    list.Type = "slots";
    for (int i = 0; i < 500; ++i) {
        Ostrel::GameHub::CoreGameInfo::Machines entry;
        entry.GameId = "game" + std::to_string(i);
        list.Machines.push_back(entry);
    }
    return {list};
}

void UnlockPush(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back("game" + std::to_string(i));

    Platform::ManualClock clock;
    Platform::Engine engine(clock);
    auto previous = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
    auto* catalogue = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    clock.Advance(1.0 / 60.0);
    engine.Step(); // the catalogue listens from its first frame
    for (auto _ : state) {
        state.PauseTiming();
        catalogue->SetGameLists(Lists());
        catalogue->SetUnlockedGames({});
        catalogue->SetSpotlightMachines(std::nullopt);
        SpotlightGamesUnlockEvent push(ids);
        state.ResumeTiming();
        Ostrel::Events::EventDispatcher::TriggerEvent(push);
    }
    benchmark::DoNotOptimize(catalogue->UnlockedGamesData().size());
    state.counters["per_id"] = benchmark::Counter(static_cast<double>(count),
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Platform::LocalSettings::SetCurrent(std::move(previous));
}

} // namespace

BENCHMARK(UnlockPush)->Arg(1000)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
