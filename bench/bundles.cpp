// The first start's icon downloads of the simulator's whole catalogue (360 games: the first stage
// of 24, then the rest ten at a time) over loopback, beside the same files fetched by
// `curl --parallel --parallel-max 10` (the peer to beat), then a second start on the same cache.
// The client runs its frames either as fast as they come (unpaced) or paced as the program paces
// them (60 frames a second, sooner when a worker hands the main thread a result). Reported per first start: wall time (the benchmark's time), cpu_us_per_bundle
// (the process's processor time over all its threads, divided by the bundles), rss_kb once every
// icon is loaded; per second start: its wall time and second_start_requests (bundle requests the
// simulator saw: 0 when every bundle came from the cache).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/json/JsonText.h"
#include "lobby/catalogue/BundleAddresses.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FramePacer.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/NetServices.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using IconDataResponse = Ostrel::GameHub::GameService::IconDataAPI::IconDataResponse;

// Sums user and system time since the process began, so callers subtract an earlier reading.
// RUSAGE_SELF leaves out child processes, so neither the simulator nor curl is charged to the
// client.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The second field of statm is the resident size in pages. With 4096-byte pages, 25,600 pages are
// 25,600 * 4 = 102,400 KB. An unreadable file gives 0.
long RssKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Remembers which stages have ended. One handler serves both event keys and tells the events apart
// by their type; `|=` keeps a flag set once it is true, so a later event with areIconsLoaded false
// cannot clear it. The dispatcher is given this object's address, so it must stay in place until
// its listeners are removed.
struct Stages {
    bool initial = false;
    bool remaining = false;
    void On(const Ostrel::Events::IEvent& event) {
        if (auto* e = dynamic_cast<const Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent*>(&event)) initial |= e->areIconsLoaded;
        if (auto* e = dynamic_cast<const Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent*>(&event)) remaining |= e->areIconsLoaded;
    }
};

// What the benchmarks share: a running simulator, its icon manifest and the bundle addresses that
// manifest leads to. The constructor stops at the first step that fails, leaving `ok` false and
// the reason in `error`, so a benchmark must check `ok` before it uses the other members.
class Setting {
public:
    // Built on the first call, so the simulator starts when the first benchmark function runs and
    // the later ones reuse it.
    static Setting& Get() {
        static Setting setting;
        return setting;
    }
    bool ok = false;
    std::string error;
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    IconDataResponse manifest;
    // Also the yardstick for a start: one that ends with fewer icons than there are addresses here
    // counts as failed.
    std::vector<std::string> urls;

private:
    Setting() {
        Platform::Log::SetDefaultSinkEnabled(false);
        if (!simulator.Start()) {
            error = "simulator: " + simulator.Error();
            return;
        }
        // The base address is asked for after Start() has succeeded, here and in the steps below.
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator.BaseUrl());
        auto [status, body] = Fetch("/getIconData");
        if (status != 200) {
            error = "no icon manifest";
            return;
        }
        manifest = Ostrel::Json::Read<IconDataResponse>(body);
        // The addresses the stages ask for (no configuration: names lower-cased only).
        for (const auto& group : manifest.iconVersionDetails.value_or(std::vector<GameDataManager::VersionDetail>{})) {
            const std::string version = group.version.value_or("");
            // Groups of version "0" add no address, so their games are not expected among the
            // loaded icons either.
            if (version == "0") continue;
            // A group marked INITIAL_ICON_VERSION takes the manifest's downloadVersion in its
            // address; another group keeps its own version. This has to match what the catalogue
            // asks for, or curl would fetch different files from the client.
            const std::string v = version == GameDataManager::INITIAL_ICON_VERSION ? manifest.downloadVersion.value_or("") : version;
            for (const auto& game : group.game.value_or(std::vector<GameDataManager::GameDetail>{}))
                urls.push_back(BundleAddresses::MachineIcons(simulator.BaseUrl() + "/", game.gameName.value_or(""), v, false).url);
        }
        // The simulator makes each bundle on its first request: both sides meet warm bundles.
        if (CurlAll() < 0) {
            error = "curl failed";
            return;
        }
        // Must be set before the first RunStart(), which hands the shared client to its
        // downloader. The same client then serves each later start.
        Platform::Net::SetSharedHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        ok = true;
    }

    // Runs curl with the body sent to one file and the status code, printed by -w, to another. A
    // curl that fails gives status 0 and an empty body. Without -f an HTTP error still counts as a
    // finished run, so a 404 comes back as 404 and the caller must compare the status.
    std::pair<long, std::string> Fetch(const std::string& path) {
        std::string out = std::string(temp.Path() / "fetch.out");
        std::string command = "curl -s -o " + out + " -w '%{http_code}' " + simulator.BaseUrl() + path + " > " + out + ".code";
        if (std::system(command.c_str()) != 0) return {0, {}};
        std::ifstream code(out + ".code"), bodyIn(out);
        long status = 0;
        code >> status;
        return {status, std::string(std::istreambuf_iterator<char>(bodyIn), {})};
    }

public:
    // Wall seconds for every address with at most 10 transfers at a time; -1 when curl failed.
    double CurlAll() {
        // The list is written before the clock starts, and the inner block closes the stream so
        // that its buffer is on disk when curl opens the file.
        const auto config = temp.Path() / "urls.txt";
        {
            std::ofstream out(config);
            // curl pairs url and output entries in order, so each address needs its own output
            // line; without one the body would go to standard output.
            for (const auto& url : urls) out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
        }
        // -f makes an HTTP error a failed transfer, so a short error page cannot pass for a fast
        // download.
        const std::string command = "curl --parallel --parallel-max 10 -s --no-progress-meter -f -K " + config.string();
        // The time covers the shell and the start of the curl process as well as the transfers.
        const auto start = Clock::now();
        const int status = std::system(command.c_str());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return status == 0 ? seconds : -1;
    }

    TestSupport::TempFolder temp;
};

// Counts by path prefix, so the manifest request and other calls do not show up. The count covers
// what the simulator's list holds now; SecondStart() resets it before each timed start.
std::size_t BundleRequests(const TestSupport::SimulatorAdmin& admin) {
    std::size_t count = 0;
    for (const auto& request : admin.Requests()) count += request.path.starts_with("/AssetBundles/") ? 1 : 0;
    return count;
}

// One start: a catalogue with its cache in `cacheFolder` takes the manifest and runs every stage.
// Returns false when a stage did not end within a minute.
bool RunStart(Setting& setting, const std::filesystem::path& cacheFolder, bool paced, std::size_t* icons) {
    Platform::SystemClock clock;
    Platform::Engine engine(clock);
    // Fresh in-memory settings keep one start from seeing what another stored. The former settings
    // are put back before returning.
    auto previous = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
    Ostrel::Core::Config config;
    // The ending slash matches the base used for the addresses in Setting, so both sides ask for
    // the same files.
    config.AssetBundlesServer = setting.simulator.BaseUrl() + "/";
    Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>()->Initialize(config);
    auto* catalogue = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    // The cache folder is what carries over between starts: a new folder makes a first start, a
    // filled one a second start.
    catalogue->UseDownloader(std::make_unique<Platform::Bundles::BundleDownloader>(
        engine, Platform::Net::SharedHttpClient(), Platform::Bundles::BundleCache(cacheFolder)));
    Stages stages;
    // The listeners are in place before the manifest is handed over, so no stage event can pass
    // unseen.
    for (auto* key : {"INITIAL_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED"})
        Ostrel::Events::EventDispatcher::AddListener(key, Ostrel::Events::Callback(&stages, &Stages::On));
    // Both components get a frame before the manifest arrives.
    engine.Step();
    catalogue->OnIconDataSuccess(setting.manifest);
    // Makes the request below happen once, although stages.initial stays true for the remaining
    // passes.
    bool mainRowAsked = false;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    Platform::FramePacer pacer(60);
    // The deadline is checked between frames, so a start that hangs ends with `remaining` false
    // and the caller reports it, rather than blocking the run.
    while (!stages.remaining && Clock::now() < deadline) {
        // Unpaced passes skip the wait and call Step() back to back.
        if (paced) pacer.WaitForNextFrame();
        engine.Step();
        // The step above may have ended the first stage, so the request follows in the same pass
        // and the next frame can act on it.
        if (stages.initial && !mainRowAsked) {
            mainRowAsked = true;
            catalogue->DownloadGameBundlesByName({});
        }
    }
    // Read while the engine still lives. The untimed start in SecondStart() passes null because it
    // needs no count.
    if (icons) *icons = catalogue->newMachineIcons.size();
    // The dispatcher outlives this call and holds the address of the local `stages`, so leaving
    // the listeners in would let a later start call into a dead object.
    for (auto* key : {"INITIAL_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED"})
        Ostrel::Events::EventDispatcher::RemoveListener(key, Ostrel::Events::Callback(&stages, &Stages::On));
    Platform::LocalSettings::SetCurrent(std::move(previous));
    return stages.remaining;
}

void FirstStart(benchmark::State& state, bool paced) {
    auto& setting = Setting::Get();
    if (!setting.ok) {
        state.SkipWithError(setting.error.c_str());
        return;
    }
    double cpu = 0;
    long rss = 0;
    std::size_t bundles = 0;
    for (auto _ : state) {
        // A new folder for each iteration, made before the clock starts, so no bundle is left over
        // from the iteration before.
        TestSupport::TempFolder cache;
        const double cpuBefore = CpuSeconds();
        const auto start = Clock::now();
        std::size_t icons = 0;
        bool ended = RunStart(setting, cache.Path() / "bundles", paced, &icons);
        // Hands over the measured time for UseManualTime(). It covers the whole of RunStart(),
        // including setting up and taking down its engine, but not the creation of the folder.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpu += CpuSeconds() - cpuBefore;
        // Keeps the highest of the readings taken after each start.
        rss = std::max(rss, RssKb());
        bundles += setting.urls.size();
        // A stage can end without every icon, and such a start would look too fast, so the icon
        // count is checked too.
        if (!ended || icons < setting.urls.size()) {
            state.SkipWithError("a stage did not end with every icon");
            return;
        }
    }
    // Processor time of the iterations together over their bundles together: 0.9 s for five starts
    // of 360 is 900,000 / 1800 = 500 us each. No bundles gives 0 instead of a division by zero.
    state.counters["cpu_us_per_bundle"] = bundles ? cpu * 1e6 / double(bundles) : 0;
    state.counters["rss_kb"] = double(rss);
    state.counters["bundles"] = double(setting.urls.size());
}

void FirstStartUnpaced(benchmark::State& state) { FirstStart(state, false); }
void FirstStartPaced(benchmark::State& state) { FirstStart(state, true); }

void CurlParallel(benchmark::State& state) {
    auto& setting = Setting::Get();
    if (!setting.ok) {
        state.SkipWithError(setting.error.c_str());
        return;
    }
    for (auto _ : state) {
        const double seconds = setting.CurlAll();
        if (seconds < 0) {
            state.SkipWithError("curl failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["bundles"] = double(setting.urls.size());
}

void SecondStart(benchmark::State& state) {
    auto& setting = Setting::Get();
    if (!setting.ok) {
        state.SkipWithError(setting.error.c_str());
        return;
    }
    // One folder for the whole benchmark, unlike in FirstStart(): the untimed start below fills it
    // and the timed ones read it.
    TestSupport::TempFolder cache;
    if (!RunStart(setting, cache.Path() / "bundles", false, nullptr)) {
        state.SkipWithError("the first start did not end");
        return;
    }
    std::size_t requests = 0;
    for (auto _ : state) {
        // Drops the requests of the filling start and of earlier iterations, so the count after
        // the run belongs to this start.
        setting.admin->Reset();
        const auto start = Clock::now();
        std::size_t icons = 0;
        const bool ended = RunStart(setting, cache.Path() / "bundles", false, &icons);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        requests += BundleRequests(*setting.admin);
        if (!ended || icons < setting.urls.size()) {
            state.SkipWithError("the second start did not end with every icon");
            return;
        }
    }
    // A sum over the iterations, not a mean: two requests in each of three starts would show 6.
    state.counters["second_start_requests"] = double(requests);
}

// The iteration count and the manual time become part of the result's name, as in
// "FirstStartUnpaced/iterations:5/manual_time". The pairs in main() look results up by that full
// name, so a count changed here must change there too, or the ratio prints "(not run)".
BENCHMARK(FirstStartUnpaced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FirstStartPaced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CurlParallel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SecondStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench::RatioReporter reporter({
        {"first start, unpaced frames / curl --parallel-max 10 (time)", "FirstStartUnpaced/iterations:5/manual_time",
         "CurlParallel/iterations:5/manual_time", "time"},
        {"first start, 60 frames a second / curl --parallel-max 10 (time)", "FirstStartPaced/iterations:3/manual_time",
         "CurlParallel/iterations:5/manual_time", "time"},
    });
    // The reporter collects its values during this call, so the ratios can be printed only after
    // it. A filter that leaves out either side of a pair also gives "(not run)".
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
