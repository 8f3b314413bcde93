// Decoding catalogue replies into their records (through the compact value tree), against the
// halves of the reference road (the checked nlohmann parse and the walk of that document),
// against parsing the same bytes with nlohmann-json alone and with simdjson (a DOM parse, the
// fastest known parser), and the tree's own half (simdjson with its limits, filling the tree).
// Bytes per second are the reply's size per decode.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <nlohmann/json.hpp>

#include <string>

#include "CatalogueReplies.h"
#include "RatioReporter.h"
#include "framework/json/JsonText.h"
#include "server/api/GamesInfoAPI.h"
#include "server/api/NavigationAPI.h"

namespace {

using GamesInfoResponse = Ostrel::GameHub::GameService::GamesInfoAPI::GamesInfoResponse;
using NavigationResponse = Ostrel::GameHub::GameService::NavigationAPI::NavigationResponse;

// The text is built once, on the first call. Callers pass it as an argument, so it is ready before
// the timed loop begins and its making is not measured.
const std::string& GameList() {
    static const std::string text = Bench::GameListReply();
    return text;
}

// Built once in the same way, with the default of 360 games.
const std::string& Navigation() {
    static const std::string text = Bench::NavigationReply();
    return text;
}

// Times the whole way from text to record. The record dies at the end of each pass, so freeing it
// is part of the time, as it is for the documents and trees below.
template <class Record>
void Records(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto record = Ostrel::Json::Read<Record>(text);
        benchmark::DoNotOptimize(record);
    }
    // Total bytes over the iterations: 200 passes over a 1,000,000-byte reply count as 200 MB,
    // which the library divides by the elapsed time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // The size of one reply in units of 1,000,000 bytes, not a rate.
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// The two halves of Records: the checked parse and the walk of the document into the record.
void CheckedParse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto document = Ostrel::Json::Parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The document is parsed once before the loop and only read inside it, so the walk into the record
// is timed without any parsing.
template <class Record>
void FromDocument(benchmark::State& state, const std::string& text) {
    const auto document = nlohmann::json::parse(text);
    for (auto _ : state) {
        auto record = Ostrel::Json::FromDocument<Record>(document);
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// A reply the tree does not take marks the run as failed. RatioReporter keeps no value for a
// failed run, so the pairs that use it print "(not run)" instead of a ratio that means nothing.
void Tree(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto tree = Platform::Json::ValueTree::Build(text);
        if (!tree) state.SkipWithError("the value tree does not take the reply");
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The baseline for the "/ nlohmann parse" pairs: it builds a full document and frees it on each
// pass.
void Nlohmann(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Simdjson(benchmark::State& state, const std::string& text) {
    // The parser stays outside the loop, so later passes reuse its buffers, whereas the nlohmann
    // benchmark allocates a new document each time. Keep this in mind when reading the ratios.
    simdjson::dom::parser parser;
    // simdjson reads a little past the end of its input, so the text is copied once, untimed, into
    // a buffer with the spare bytes it needs.
    simdjson::padded_string padded(text);
    for (auto _ : state) {
        // The result points into the parser's own memory and holds until the next parse, so it
        // must not be kept beyond this pass.
        auto document = parser.parse(padded);
        if (document.error()) state.SkipWithError(simdjson::error_message(document.error()));
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// BENCHMARK() registers a function that takes just the state, so these wrappers fix the record
// type and the text. Their names are also the keys that main() uses to find the results; renaming
// one means changing its pairs.
void GameListRecords(benchmark::State& s) { Records<GamesInfoResponse>(s, GameList()); }
void GameListCheckedParse(benchmark::State& s) { CheckedParse(s, GameList()); }
void GameListFromDocument(benchmark::State& s) { FromDocument<GamesInfoResponse>(s, GameList()); }
void GameListTree(benchmark::State& s) { Tree(s, GameList()); }
void GameListNlohmann(benchmark::State& s) { Nlohmann(s, GameList()); }
void GameListSimdjson(benchmark::State& s) { Simdjson(s, GameList()); }
void NavigationRecords(benchmark::State& s) { Records<NavigationResponse>(s, Navigation()); }
void NavigationCheckedParse(benchmark::State& s) { CheckedParse(s, Navigation()); }
void NavigationFromDocument(benchmark::State& s) { FromDocument<NavigationResponse>(s, Navigation()); }
void NavigationTree(benchmark::State& s) { Tree(s, Navigation()); }
void NavigationNlohmann(benchmark::State& s) { Nlohmann(s, Navigation()); }
void NavigationSimdjson(benchmark::State& s) { Simdjson(s, Navigation()); }

// RatioReporter stores times already converted to the benchmark's unit, so both sides of a pair
// must use the same unit. Milliseconds over microseconds would be wrong by a factor of 1000.
BENCHMARK(GameListRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(GameListCheckedParse)->Unit(benchmark::kMillisecond);
BENCHMARK(GameListFromDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(GameListTree)->Unit(benchmark::kMillisecond);
BENCHMARK(GameListNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(GameListSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(NavigationRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(NavigationCheckedParse)->Unit(benchmark::kMillisecond);
BENCHMARK(NavigationFromDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(NavigationTree)->Unit(benchmark::kMillisecond);
BENCHMARK(NavigationNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(NavigationSimdjson)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Below 1.00x the first named side is faster: 6 ms for records against 8 ms for the nlohmann
    // parse prints 0.75x. One result may serve several pairs, as GameListNlohmann does on either
    // side.
    Bench::RatioReporter reporter({
        {"game list: records / nlohmann parse (time)", "GameListRecords", "GameListNlohmann", "time"},
        {"game list: checked parse / nlohmann parse (time)", "GameListCheckedParse", "GameListNlohmann", "time"},
        {"game list: walk into records / nlohmann parse (time)", "GameListFromDocument", "GameListNlohmann", "time"},
        {"game list: value tree / simdjson (time)", "GameListTree", "GameListSimdjson", "time"},
        {"game list: nlohmann parse / simdjson (time)", "GameListNlohmann", "GameListSimdjson", "time"},
        {"game list: records / simdjson (time)", "GameListRecords", "GameListSimdjson", "time"},
        {"navigation: records / nlohmann parse (time)", "NavigationRecords", "NavigationNlohmann", "time"},
        {"navigation: checked parse / nlohmann parse (time)", "NavigationCheckedParse", "NavigationNlohmann", "time"},
        {"navigation: walk into records / nlohmann parse (time)", "NavigationFromDocument", "NavigationNlohmann",
         "time"},
        {"navigation: value tree / simdjson (time)", "NavigationTree", "NavigationSimdjson", "time"},
        {"navigation: nlohmann parse / simdjson (time)", "NavigationNlohmann", "NavigationSimdjson", "time"},
        {"navigation: records / simdjson (time)", "NavigationRecords", "NavigationSimdjson", "time"},
    });
    // Fills the reporter, so it has to come before PrintRatios().
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
