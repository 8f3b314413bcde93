// A page batch of 100 generic messages parsed and handled by the machine session (goal: under
// 300 us in a release build).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "games/session/MachineManager.h"
#include "server/records/CoreGameInfo.h"

namespace {

std::string HundredMessages() {
    const char* round[] = {
        R"({"name":"gameStart","data":{"amountBet":50,"game_instance_id":"g1"}})",
        R"({"name":"spinStart","data":{"amountBet":"50","playType":"base"}})",
        R"({"name":"gameResults","data":{"amountWon":120.5,"playType":"base"}})",
        R"({"name":"gameComplete","data":{"totalWinAmount":"120","amountBet":50,"total_spins":3}})",
        R"({"name":"gameEnd","data":{"amountWon":120}})",
    };
    std::string batch = R"({"eventJson":[)";
    for (int i = 0; i < 100; ++i) batch += std::string(i ? "," : "") + round[i % 5];
    return batch + "]}";
}

void BM_MachineBatch100(benchmark::State& state) {
    MachineManager::Hands hands;
    hands.report = [](const std::string&, const MachineManager::Args& args) { benchmark::DoNotOptimize(args.data()); };
    MachineManager session(hands);
    Ostrel::GameHub::CoreGameInfo::Games game;
    game.Name = "bench_slot";
    game.Provider = "DWG";
    game.Data = R"({"gameType":"roulette"})";
    session.SetActiveMachineData(game);
    const std::map<std::string, std::string> args{{"data", HundredMessages()}};
    for (auto _ : state) {
        session.ProcessWebviewEvent(args);
        session.Tick(10.0f);  // the popup replays of the batch run, so the delay list stays small
    }
}
BENCHMARK(BM_MachineBatch100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
