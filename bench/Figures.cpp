// The benchmark program's entry: runs the benchmarks chosen on the command
// line as usual, then prints the table of figures whose two runs both ran.
#include "Figures.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {
struct Figure {
    std::string Name, Ours, Baseline;
    FigureMeasure Measure;
    std::string BaselineCounter; // where the baseline's counter has a name of its own
};

std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

// The console's report, and each run's CPU time per iteration (seconds) and
// counters kept by the benchmark's name, one of each per repetition
// (--benchmark_repetitions).
class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            Result& result = Results[run.benchmark_name()].emplace_back();
            result.CpuSeconds = run.cpu_accumulated_time / double(run.iterations);
            for (const auto& [name, counter] : run.counters) result.Counters[name] = counter.value;
        }
    }

    // Each figure as the least and the middle of its repetitions, ours and
    // the baseline's apart; the ratios are of the two least and of the two
    // middle values.
    void PrintFigures() const {
        bool header = false;
        for (const Figure& f : Figures()) {
            std::vector<double> ours, baseline;
            if (!Values(f.Ours, f.Measure, ours) || !Values(f.Baseline, BaselineMeasure(f), baseline)) continue;
            const Summary o = Summarise(ours), b = Summarise(baseline);
            if (b.Least == 0 || b.Middle == 0) continue;
            if (!header) {
                std::printf("\n%-48s %21s %21s %15s %5s\n", "Figure", "ours min / median", "baseline min / median",
                            "ratio min / med", "runs");
                header = true;
            }
            const double scale = f.Measure.Scale;
            std::printf("%-48s %9.3f %9.3f %-2s %9.3f %9.3f %-2s %7.3f %7.3f %2zu/%zu\n", f.Name.c_str(),
                        o.Least * scale, o.Middle * scale, f.Measure.Unit.c_str(), b.Least * scale, b.Middle * scale,
                        f.Measure.Unit.c_str(), o.Least / b.Least, o.Middle / b.Middle, ours.size(), baseline.size());
        }
    }

private:
    struct Result {
        double CpuSeconds = 0;
        std::map<std::string, double> Counters;
    };
    std::map<std::string, std::vector<Result>> Results;

    static FigureMeasure BaselineMeasure(const Figure& f) {
        FigureMeasure measure = f.Measure;
        if (!f.BaselineCounter.empty()) measure.Counter = f.BaselineCounter;
        return measure;
    }

    struct Summary {
        double Least, Middle;
    };
    // The middle of an even number of values is the mean of the two middle ones.
    static Summary Summarise(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return {values.front(), n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2};
    }

    bool Values(const std::string& name, const FigureMeasure& measure, std::vector<double>& values) const {
        const auto r = Results.find(name);
        if (r == Results.end()) return false;
        for (const Result& result : r->second) {
            if (measure.Counter.empty()) {
                values.push_back(result.CpuSeconds);
                continue;
            }
            const auto c = result.Counters.find(measure.Counter);
            if (c != result.Counters.end()) values.push_back(c->second);
        }
        return !values.empty();
    }
};
} // namespace

bool AddFigure(const std::string& figure, const std::string& ours, const std::string& baseline,
               const FigureMeasure& measure) {
    Figures().push_back({figure, ours, baseline, measure, ""});
    return true;
}

bool AddFigureOfCounters(const std::string& figure, const std::string& benchmark, const std::string& ours,
                         const std::string& baseline, const std::string& unit) {
    Figures().push_back({figure, benchmark, benchmark, FigureMeasure{ours, unit, 1}, baseline});
    return true;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
