// What the value inspector adds to one cursor step in the tools screen: the
// byte view drawn again after a → that moves the cursor one byte, with and
// without the inspector in the bottom window, and the new picture sent to a
// counting terminal as the terminal back-end sends it. The baseline is the
// same step with the help window. The save is random bytes, so that every
// reading changes at every step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CountingTerminal.h"
#include "Figures.h"
#include "ScratchFiles.h"
#include "backend/HeadlessConsole.h"
#include "game/OpenGame.h"
#include "game/VariableTable.h"
#include "tools/ByteView.h"
#include "tools/CursorKeys.h"
#include "tools/ToolsState.h"
#include "tools/ValueInspector.h"
#include "ui/Keys.h"

namespace {
constexpr int64_t FileBytes = int64_t(1) << 20;

std::vector<uint8_t> RandomBytes() {
    std::vector<uint8_t> b(static_cast<size_t>(FileBytes));
    std::mt19937_64 random(18);
    for (uint8_t& byte : b) byte = static_cast<uint8_t>(random());
    return b;
}

// The random save and a copy (the split's second file, unused here) in a
// scratch directory, removed when the run ends.

ScratchPair& TheInspectedFiles() {
    static const std::vector<uint8_t> save = RandomBytes();
    static ScratchPair files("/tmp/TSXXXXXX", save, save);
    return files;
}

// The tools screen on the random save, not split, its bottom window the
// inspector (a reading picked, so its bytes are marked too) or the help.
struct SteppedView {
    OpenGame Game{GameRecord{}};
    std::unique_ptr<VariableTable> Table = std::make_unique<VariableTable>();
    ClusterStateRecord Cluster;
    std::unique_ptr<ToolsSession> Session;
    CountingTerminal Terminal{"tmux-256color"};
    std::unique_ptr<OwnDrawing> Drawing;

    explicit SteppedView(bool inspector) {
        HeadlessReset();
        ConsoleReset();
        Game.SaveFile = TheInspectedFiles().Save;
        Game.SaveFileSize = static_cast<int32_t>(FileBytes);
        Session = std::make_unique<ToolsSession>(Game, *Table, Cluster, 0);
        Session->Inspector.Open = inspector;
        Session->Inspector.Picked = inspector ? 20 : -1; // s32 BE: four bytes marked
        DrawBottomWindow(*Session);
        Drawing = std::make_unique<OwnDrawing>(Terminal);
    }
    ~SteppedView() { Game.SaveFile = DosFile{}; }

    // What the tools screen does for → and its next picture.
    void Step() {
        ToolsSession& session = *Session;
        if (session.View.CursorOffset + 4096 > FileBytes)
            SetCursorView(session, MoveCursor(CursorViewOf(session), ScanHome));
        SetCursorView(session, MoveCursor(CursorViewOf(session), ScanRight));
        Draw();
    }
    void Draw() {
        DrawByteView(*Session);
        if (Session->Inspector.Open) DrawValueInspector(*Session);
        Drawing->Draw();
    }
};

void MeasureSteps(benchmark::State& state, bool inspector) {
    SteppedView view(inspector);
    view.Draw();
    const int64_t before = view.Terminal.Written();
    int64_t steps = 0;
    for (auto _ : state) {
        view.Step();
        ++steps;
    }
    state.counters["bytes/key"] = double(view.Terminal.Written() - before) / double(steps);
}

void BM_CursorStepWithInspector(benchmark::State& state) { MeasureSteps(state, true); }
void BM_CursorStepWithHelp(benchmark::State& state) { MeasureSteps(state, false); }

const bool StepBytes = AddFigure("bytes per cursor step, inspector open", "BM_CursorStepWithInspector",
                                 "BM_CursorStepWithHelp", FigureMeasure{"bytes/key", "B", 1});
const bool StepCpu = AddFigure("CPU per cursor step, inspector open", "BM_CursorStepWithInspector",
                               "BM_CursorStepWithHelp", FigureMeasure{"", "us", 1e6});
} // namespace

BENCHMARK(BM_CursorStepWithHelp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorStepWithInspector)->Unit(benchmark::kMicrosecond);
