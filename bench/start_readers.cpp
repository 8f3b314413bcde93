// The small readers that every start runs for each cached icon bundle (a few hundred times):
// reading a cache file whole (an icon bundle is about 20 KB), the 128-bit hash that names it, and
// reading the bundle itself (its manifest and its five icon pictures, made by GNU tar). Each
// iteration reads all files of a folder of such bundles, hashes a batch of names or reads the
// bundle that many times, as the catalogue does; items_per_second counts files, names or bundles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/bundles/BundleReader.h"
#include "platform/bundles/Hash128.h"
#include "platform/storage/TextFile.h"
#include "support/BundleArchives.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 365;
constexpr std::size_t kFileBytes = 20 * 1024;

class Folder {
public:
    Folder() {
        path_ = fs::temp_directory_path() / ("kestro-bench-readers-" + std::to_string(::getpid()));
        fs::create_directories(path_);
        std::string bytes(kFileBytes, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
        for (int i = 0; i < kFiles; ++i) {
            files_.push_back(path_ / (std::to_string(i) + ".bundle"));
            std::ofstream(files_.back(), std::ios::binary) << bytes;
        }
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::vector<fs::path>& Files() const { return files_; }

private:
    fs::path path_;
    std::vector<fs::path> files_;
};

void BM_ReadCachedBundles(benchmark::State& state) {
    static Folder folder;
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& file : folder.Files()) {
            auto bytes = Platform::ReadTextFile(file);
            total += bytes ? bytes->size() : 0;
        }
        if (total != kFiles * kFileBytes) return state.SkipWithError("a file was not read whole");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_HashBundleNames(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) names.push_back("iconsgame" + std::to_string(i) + "1.0.0." + std::to_string(i % 7));
    for (auto _ : state) {
        for (const auto& name : names) benchmark::DoNotOptimize(Platform::Bundles::Hash128::Of(name));
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// An icon bundle as the simulator makes them: a manifest and five pictures of about 4 KB.
std::string IconBundle() {
    using namespace BundleTests;
    std::vector<Entry> entries;
    std::vector<Member> members{{"manifest.json", {}}};
    for (const char* type : {"tallButton", "tallLogo", "squareButton", "squareLogo", "gameTile"}) {
        entries.push_back({std::string("game_") + type, "sprite", 256, 256});
        members.push_back({entries.back().name, Png(256, 256) + std::string(4000, 'x')});
    }
    members[0].bytes = Manifest(entries);
    return TarArchive(members);
}

void BM_ReadIconBundles(benchmark::State& state) {
    static const std::string bundle = IconBundle();
    const Platform::Bundles::BundleLimits limits;
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            auto read = Platform::Bundles::ReadBundle(bundle, limits);
            if (!read.bundle) return state.SkipWithError(("the bundle is unreadable: " + read.error).c_str());
            benchmark::DoNotOptimize(read);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_ReadCachedBundles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashBundleNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadIconBundles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
