#pragma once
// Console output of Google Benchmark plus, at the end, the ratios of chosen pairs of results,
// so one run shows each candidate side by side with its baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string label;
        std::string numerator;
        std::string denominator;
        std::string measure; // "time" (real time per iteration) or a counter name
    };

    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            auto& values = results_[run.benchmark_name()];
            values["time"] = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters) values[name] = counter.value;
        }
    }

    void PrintRatios() const {
        std::printf("\nSide by side:\n");
        for (const auto& p : pairs_) {
            auto n = Find(p.numerator, p.measure), d = Find(p.denominator, p.measure);
            if (n && d && *d != 0)
                std::printf("  %-60s %8.2fx\n", p.label.c_str(), *n / *d);
            else
                std::printf("  %-60s (not run)\n", p.label.c_str());
        }
    }

private:
    const double* Find(const std::string& name, const std::string& measure) const {
        auto r = results_.find(name);
        if (r == results_.end()) return nullptr;
        auto v = r->second.find(measure);
        return v == r->second.end() ? nullptr : &v->second;
    }

    std::vector<Pair> pairs_;
    std::map<std::string, std::map<std::string, double>> results_;
};

} // namespace Bench
