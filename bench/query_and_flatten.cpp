// Reading a query of n pairs and flattening a JSON document of n members (wide) or n levels
// (deep). Time per pair or level should stay flat as n grows; the ratios at the end compare
// the larger n with the smaller (16x the items), so a linear helper shows about 16x and a
// quadratic one about 256x. Deep documents go up to the deepest that outside JSON may be;
// a deeper one is refused, and that refusal is measured beside it.
#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "RatioReporter.h"
#include "framework/web/JsonHelper.h"
#include "framework/web/UriQueryBuilder.h"
#include "platform/json/OutsideJson.h"

namespace {

std::string Address(int pairs) {
    std::string address = "https://h.test/p?";
    for (int i = 0; i < pairs; ++i) address += (i ? "&k" : "k") + std::to_string(i) + "=v";
    return address;
}

std::string Wide(int members) {
    std::string json = "{";
    for (int i = 0; i < members; ++i) json += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":1";
    return json + "}";
}

std::string Deep(int levels) {
    std::string json;
    for (int i = 0; i < levels; ++i) json += "{\"a\":";
    json += "1";
    json.append(static_cast<std::size_t>(levels), '}');
    return json;
}

void QueryFromAddress(benchmark::State& state) {
    const std::string address = Address(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Ostrel::Web::UriQueryBuilder builder{std::string_view(address)};
        benchmark::DoNotOptimize(builder.Query());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FlattenWide(benchmark::State& state) {
    const std::string json = Wide(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Ostrel::Web::JsonHelper::DeserializeAndFlatten(json));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FlattenDeep(benchmark::State& state) {
    const std::string json = Deep(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(Ostrel::Web::JsonHelper::DeserializeAndFlatten(json));
        } catch (const std::exception& error) {
            state.SkipWithError(("refused: " + std::string(error.what())).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// How long a document one level too deep, or far too deep, takes to be turned away.
void RefuseDeeper(benchmark::State& state) {
    const std::string json = Deep(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bool refused = false;
        try {
            benchmark::DoNotOptimize(Ostrel::Web::JsonHelper::DeserializeAndFlatten(json));
        } catch (const nlohmann::json::parse_error&) {
            refused = true;
        }
        if (!refused) {
            state.SkipWithError("a document deeper than the limit was read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr int kDeepest = Platform::Json::kMaxDepth;

BENCHMARK(QueryFromAddress)->Arg(1024)->Arg(16384);
BENCHMARK(FlattenWide)->Arg(1024)->Arg(16384);
BENCHMARK(FlattenDeep)->Arg(kDeepest / 16)->Arg(kDeepest);
BENCHMARK(RefuseDeeper)->Arg(kDeepest + 1)->Arg(16 * (kDeepest + 1));

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench::RatioReporter reporter({
        {"query of 16384 pairs / 1024 pairs", "QueryFromAddress/16384", "QueryFromAddress/1024", "time"},
        {"wide document 16384 / 1024 members", "FlattenWide/16384", "FlattenWide/1024", "time"},
        {"deepest document read / a sixteenth as deep", "FlattenDeep/" + std::to_string(kDeepest),
         "FlattenDeep/" + std::to_string(kDeepest / 16), "time"},
        {"refusal 16x too deep / one level too deep", "RefuseDeeper/" + std::to_string(16 * (kDeepest + 1)),
         "RefuseDeeper/" + std::to_string(kDeepest + 1), "time"},
        {"refusal one level too deep / reading the deepest", "RefuseDeeper/" + std::to_string(kDeepest + 1),
         "FlattenDeep/" + std::to_string(kDeepest), "time"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
