#pragma once
// The figures `make bench` ends with: each one a benchmark beside its
// baseline from the same run, as a ratio (below 1: faster, or fewer bytes),
// the least and the middle value of the run's repetitions.
// A benchmark file names its figures with AddFigure at start-up.
#include <string>

// How a figure compares the two runs: by CPU time per iteration, or by a
// counter both of them set.
struct FigureMeasure {
    std::string Counter; // empty: CPU time
    std::string Unit;    // how the value is shown, e.g. "ms", "us", "B"
    double Scale = 1;    // value shown = measure x Scale (seconds to ms: 1e3)
};

// Registers a figure; returns true so that it can initialise a static.
bool AddFigure(const std::string& figure, const std::string& ours, const std::string& baseline,
               const FigureMeasure& measure);
// A figure of two counters of one benchmark that ran both programs itself,
// taking turns: ours and the baseline's.
bool AddFigureOfCounters(const std::string& figure, const std::string& benchmark, const std::string& ours,
                         const std::string& baseline, const std::string& unit);
