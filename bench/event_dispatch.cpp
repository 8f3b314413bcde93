// EventDispatcher::TriggerEvent with 1 and 8 listeners against a plain loop over a vector of
// std::function calling the same member functions. Every heap allocation of the process is
// counted, so "allocs/call" shows what one trigger allocates.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "RatioReporter.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/EventDispatcher.h"

namespace {
// Initialised at compile time, so it is ready for allocations made by static objects before
// main().
std::atomic<long long> g_allocations{0};
}

// The replacements pair malloc with free themselves; GCC cannot see that through the inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // Relaxed order is enough because the count guards no other data.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which here would look like a failure, so a request for 0 bytes
    // asks for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Both forms must be replaced, since the compiler may call either for memory that came from malloc
// above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Ostrel::Events;
using Morrowgate::KestroCasino::BrindelEventType;

// Reads the event and changes a member, so each call has a small effect in both benchmarks.
struct Listener {
    long long seen = 0;
    void OnEvent(const IEvent& e) { seen += static_cast<long long>(e.GetEventType().size()); }
};

class LevelUp : public BaseEvent {
public:
    LevelUp() : BaseEvent(BrindelEventType::LEVEL_UP) {}
    int level = 7;
};

// Other keys on the bus, so the look-up works on a table of realistic size.
void FillOtherKeys(std::vector<Listener>& others) {
    // Sized in full before any address is taken: the callbacks point at the elements, and a later
    // growth would move them.
    others.resize(Morrowgate::KestroCasino::BrindelEventTypeNames.size());
    size_t i = 0;
    for (auto name : Morrowgate::KestroCasino::BrindelEventTypeNames)
        if (name != "LEVEL_UP") EventDispatcher::AddListener(name, Callback(&others[i++], &Listener::OnEvent));
}

// The dispatcher is shared by the whole process, so it is emptied first for a known start and
// again at the end, before the local listeners that it points to are destroyed.
void TriggerEvent(benchmark::State& state) {
    EventDispatcher::RemoveAllListeners();
    std::vector<Listener> others;
    FillOtherKeys(others);
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    for (auto& l : listeners) EventDispatcher::AddListener("LEVEL_UP", Callback(&l, &Listener::OnEvent));
    LevelUp event;
    // Taken after the listeners and the event are set up, so their allocations do not count.
    long long before = g_allocations.load();
    for (auto _ : state) {
        EventDispatcher::TriggerEvent(event);
        benchmark::ClobberMemory();
    }
    // The increase divided by the iterations: 16 allocations in 8 calls show as 2.
    state.counters["allocs/call"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    EventDispatcher::RemoveAllListeners();
}

void PlainFunctionLoop(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(const IEvent&)>> calls;
    // Each closure refers to an element of `listeners`, which is declared first and not resized,
    // so the references hold for the whole loop.
    for (auto& l : listeners) calls.emplace_back([&l](const IEvent& e) { l.OnEvent(e); });
    LevelUp event;
    long long before = g_allocations.load();
    for (auto _ : state) {
        for (const auto& call : calls) call(event);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/call"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

// The argument becomes the listener count and the end of the name, as in "TriggerEvent/8", which
// the pairs in main() must match.
BENCHMARK(TriggerEvent)->Arg(1)->Arg(8);
BENCHMARK(PlainFunctionLoop)->Arg(1)->Arg(8);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench::RatioReporter reporter({
        {"TriggerEvent / plain loop, 1 listener (time per call)", "TriggerEvent/1", "PlainFunctionLoop/1", "time"},
        {"TriggerEvent / plain loop, 8 listeners (time per call)", "TriggerEvent/8", "PlainFunctionLoop/8", "time"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
