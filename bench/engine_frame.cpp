// Frame overhead of the engine with 10,000 frame hooks, against a plain loop over the same
// number of virtual calls. Compare the two times per iteration for the ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kComponents = 10000;

// The hook does next to nothing, so the measured time is mostly the engine's own work in reaching
// it.
class Counter : public Platform::Component {
public:
    long long ticks = 0;

protected:
    void OnFrame(float) override { ++ticks; }
};

// Has the same OnFrame signature as the engine's hook, so both loops pay for a like virtual call.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void OnFrame(float dt) = 0;
};

struct PlainCounter : PlainBase {
    long long ticks = 0;
    void OnFrame(float) override { ++ticks; }
};

void EngineFrame(benchmark::State& state) {
    Platform::ManualClock clock;
    Platform::Engine engine(clock);
    std::vector<Counter*> counters;
    for (int i = 0; i < kComponents; ++i)
        counters.push_back(Platform::GameObject::Create("C")->AddComponent<Counter>());
    // An untimed first step keeps first-frame work for the new components out of the measurement.
    engine.Step();
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        engine.Step();
    }
    benchmark::DoNotOptimize(counters.front()->ticks);
    // Counts hooks, not frames: a frame of 100 us is 100,000 / 10,000 = 10 ns per hook.
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(EngineFrame);

void PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(std::make_unique<PlainCounter>());
    for (auto _ : state) {
        for (auto& item : items) item->OnFrame(1.0f / 60);
        // Makes the compiler treat the tick counts as read after each pass, so it cannot merge or
        // drop the increments.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(PlainVirtualLoop);

} // namespace

BENCHMARK_MAIN();
