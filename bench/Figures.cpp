// The benchmark program's entry: runs the benchmarks chosen on the command
// line as usual, then prints the table of figures whose two runs both ran.
#include "Figures.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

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
// counters kept by the benchmark's name.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            Result& result = Results[run.benchmark_name()];
            result.CpuSeconds = run.cpu_accumulated_time / double(run.iterations);
            for (const auto& [name, counter] : run.counters) result.Counters[name] = counter.value;
        }
    }

    void PrintFigures() const {
        bool header = false;
        for (const Figure& f : Figures()) {
            double ours = 0, baseline = 0;
            if (!Value(f.Ours, f.Measure, ours) || !Value(f.Baseline, BaselineMeasure(f), baseline) || baseline == 0)
                continue;
            if (!header) {
                std::printf("\n%-44s %12s %12s %8s\n", "Figure", "ours", "baseline", "ratio");
                header = true;
            }
            std::printf("%-44s %9.3f %-2s %9.3f %-2s %8.3f\n", f.Name.c_str(), ours * f.Measure.Scale,
                        f.Measure.Unit.c_str(), baseline * f.Measure.Scale, f.Measure.Unit.c_str(),
                        ours / baseline);
        }
    }

private:
    struct Result {
        double CpuSeconds = 0;
        std::map<std::string, double> Counters;
    };
    std::map<std::string, Result> Results;

    static FigureMeasure BaselineMeasure(const Figure& f) {
        FigureMeasure measure = f.Measure;
        if (!f.BaselineCounter.empty()) measure.Counter = f.BaselineCounter;
        return measure;
    }

    bool Value(const std::string& name, const FigureMeasure& measure, double& value) const {
        const auto r = Results.find(name);
        if (r == Results.end()) return false;
        if (measure.Counter.empty()) {
            value = r->second.CpuSeconds;
            return true;
        }
        const auto c = r->second.Counters.find(measure.Counter);
        if (c == r->second.Counters.end()) return false;
        value = c->second;
        return true;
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
