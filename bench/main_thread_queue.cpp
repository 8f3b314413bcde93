// The main-thread queue (double buffer under one lock, drained without it) with 1 and 4
// producer threads, against a mutex-plus-deque queue popped one action at a time and against
// moodycamel::ConcurrentQueue drained in bulk. Each run enqueues a fixed number of actions per
// producer while the benchmark thread drains once per short frame, until every action has run;
// items_per_second counts actions enqueued and run. The Drain10k runs time one drain of 10,000
// queued actions.
#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "RatioReporter.h"
#include "framework/threading/DoubleBufferedActionQueue.h"

namespace {

using Ostrel::Threading::Action;
constexpr int kActionsPerProducer = 100000;
constexpr int kDrainSize = 10000;
// The consumer drains once per "frame", as the root does; shorter than a real frame so a run
// stays short.
constexpr auto kFrame = std::chrono::microseconds(500);

struct DoubleBuffered {
    Ostrel::Threading::DoubleBufferedActionQueue queue;
    void Enqueue(Action a) { queue.Enqueue(std::move(a)); }
    void Drain() { queue.Drain(nullptr); }
};

struct MutexDeque {
    std::mutex mutex;
    std::deque<Action> actions;
    void Enqueue(Action a) {
        std::lock_guard lock(mutex);
        actions.push_back(std::move(a));
    }
    bool TryPop(Action& out) {
        std::lock_guard lock(mutex);
        if (actions.empty()) return false;
        out = std::move(actions.front());
        actions.pop_front();
        return true;
    }
    void Drain() {
        Action a;
        while (TryPop(a)) a();
    }
};

struct Moodycamel {
    moodycamel::ConcurrentQueue<Action> queue;
    std::vector<Action> batch = std::vector<Action>(1024);
    void Enqueue(Action a) { queue.enqueue(std::move(a)); }
    void Drain() {
        size_t n;
        while ((n = queue.try_dequeue_bulk(batch.begin(), batch.size())) > 0)
            for (size_t i = 0; i < n; ++i) batch[i]();
    }
};

template <class Queue>
void Throughput(benchmark::State& state) {
    const int producers = static_cast<int>(state.range(0));
    const long long total = static_cast<long long>(producers) * kActionsPerProducer;
    // One queue for the whole run, as the root keeps its own for the life of the process.
    Queue queue;
    for (auto _ : state) {
        long long ran = 0; // only the draining thread touches it
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&] {
                while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
                for (int i = 0; i < kActionsPerProducer; ++i) queue.Enqueue([&ran] { ++ran; });
            });
        go.store(true, std::memory_order_release);
        while (ran < total) {
            queue.Drain();
            std::this_thread::sleep_for(kFrame);
        }
        for (auto& t : threads) t.join();
    }
    state.SetItemsProcessed(state.iterations() * total);
}

template <class Queue>
void Drain10k(benchmark::State& state) {
    Queue queue;
    long long ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kDrainSize; ++i) queue.Enqueue([&ran] { ++ran; });
        state.ResumeTiming();
        queue.Drain();
    }
    benchmark::DoNotOptimize(ran);
}

BENCHMARK(Throughput<DoubleBuffered>)->Name("Throughput/DoubleBuffered")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Throughput<MutexDeque>)->Name("Throughput/MutexDeque")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Throughput<Moodycamel>)->Name("Throughput/Moodycamel")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Drain10k<DoubleBuffered>)->Name("Drain10k/DoubleBuffered")->Unit(benchmark::kMicrosecond);
BENCHMARK(Drain10k<MutexDeque>)->Name("Drain10k/MutexDeque")->Unit(benchmark::kMicrosecond);
BENCHMARK(Drain10k<Moodycamel>)->Name("Drain10k/Moodycamel")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench::RatioReporter reporter({
        {"double buffer / mutex+deque, 1 producer (actions/s)", "Throughput/DoubleBuffered/1/real_time",
         "Throughput/MutexDeque/1/real_time", "items_per_second"},
        {"double buffer / mutex+deque, 4 producers (actions/s)", "Throughput/DoubleBuffered/4/real_time",
         "Throughput/MutexDeque/4/real_time", "items_per_second"},
        {"double buffer / moodycamel, 1 producer (actions/s)", "Throughput/DoubleBuffered/1/real_time",
         "Throughput/Moodycamel/1/real_time", "items_per_second"},
        {"double buffer / moodycamel, 4 producers (actions/s)", "Throughput/DoubleBuffered/4/real_time",
         "Throughput/Moodycamel/4/real_time", "items_per_second"},
        {"drain of 10,000: double buffer / mutex+deque (time)", "Drain10k/DoubleBuffered", "Drain10k/MutexDeque", "time"},
        {"drain of 10,000: double buffer / moodycamel (time)", "Drain10k/DoubleBuffered", "Drain10k/Moodycamel", "time"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
