// The live socket's clean goodbye against a real socket.io server: from Close until the closing
// handshake is over. The client's last frames are small and each waits for an answer, so a
// socket that holds small writes back until the previous one is acknowledged shows the peer's
// delayed acknowledgement here (tens of milliseconds) instead of a loopback round trip.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/log/Log.h"
#include "platform/net/SocketIoClient.h"
#include "support/PeerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

template <class Predicate>
bool WaitFor(Predicate done, std::chrono::milliseconds limit = 5s) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

void CleanGoodbye(benchmark::State& state) {
    Platform::Log::SetDefaultSinkEnabled(false);
    TestSupport::PeerProcess server("socketio-server.js", {"--port", "0"});
    if (!server.Start()) return state.SkipWithError(server.Error().c_str());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    for (auto _ : state) {
        Platform::Net::SocketIoOptions options;
        options.Reconnection = false;
        auto client = std::make_unique<Platform::Net::SocketIoClient>(url, options);
        client->Connect();
        if (!WaitFor([&] { return client->IsConnected(); })) return state.SkipWithError("no connection");
        const auto start = Clock::now();
        client->Close();
        if (!WaitFor([&] { return client->IsClosed(); })) return state.SkipWithError("the goodbye did not end");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

BENCHMARK(CleanGoodbye)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
