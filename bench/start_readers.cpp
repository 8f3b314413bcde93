// Two small readers that every start runs for each cached icon bundle (a few hundred times):
// reading a cache file whole (an icon bundle is about 20 KB) and the 128-bit hash that names it.
// Each iteration reads all files of a folder of such bundles, or hashes a batch of names, as the
// catalogue does; items_per_second counts files or names.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/bundles/Hash128.h"
#include "platform/storage/TextFile.h"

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

BENCHMARK(BM_ReadCachedBundles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashBundleNames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
