// One frame of the lobby's chrome with the news strip scrolling 50 headlines (a pass ends and the
// row re-orders every few hundred frames) against the same chrome with an empty strip. Divide the
// first time per iteration by the second for what the scrolling strip costs a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lobby/chrome/LobbyChromeScene.h"
#include "lobby/chrome/NewsTicker.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace {

using namespace Platform;

constexpr int kHeadlines = 50;

void Run(benchmark::State& state, int headlines) {
    ManualClock clock;
    Engine engine(clock);
    LobbyChromeScene::Register(engine);
    auto parts = LobbyChromeScene::Build();
    clock.Advance(1.0 / 60);
    engine.Step();
    std::vector<NewsTicker::NewsResponse> items;
    for (int i = 0; i < headlines; ++i) {
        NewsTicker::NewsResponse item;
        item.Headline = "Headline number " + std::to_string(i) + " of the lobby's news";
        item.Action = i % 2 ? R"({"store":true})" : "";
        items.push_back(item);
    }
    parts.newsTicker->OnNewsSuccess(items);
    for (int i = 0; i < 60; ++i) {
        clock.Advance(1.0 / 60);
        engine.Step();
    }
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        engine.Step();
    }
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}

void ScrollingStripFrame(benchmark::State& state) { Run(state, kHeadlines); }
void EmptyStripFrame(benchmark::State& state) { Run(state, 0); }

BENCHMARK(ScrollingStripFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyStripFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
