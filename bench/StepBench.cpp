// One step of C (Compare: the next difference) and of F, R (Find: the next
// match) as the tools screen runs it: the command, the cursor kept in view,
// the help window and the byte view drawn again, and the new picture sent
// to a counting terminal as the terminal back-end sends it.
// The two saves differ every 4 KiB, and the pattern stands every 4 KiB, so
// each step goes 4 KiB on. The baseline in the same run is the work a step
// needs: a 4 KiB positioned read of each file and the comparison (memmem for
// Find) over it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CountingTerminal.h"
#include "Figures.h"
#include "ScratchFiles.h"
#include "game/OpenGame.h"
#include "game/VariableTable.h"
#include "tools/ByteView.h"
#include "tools/CompareFiles.h"
#include "tools/CursorKeys.h"
#include "tools/ToolCommands.h"
#include "tools/ToolsHelp.h"
#include "tools/ToolsState.h"
#include "backend/HeadlessConsole.h"

namespace {
constexpr int64_t FileBytes = int64_t(16) << 20;
constexpr int64_t StepBytes = 4096;
constexpr int64_t FirstAt = 100; // the first difference and the first match
// Random bytes without 0xFE, so that the pattern stands only where it is put.
const uint8_t Pattern[] = {0xDC, 0x05, 0xFE, 0xFE};

std::vector<uint8_t> RandomBytes() {
    std::vector<uint8_t> b(static_cast<size_t>(FileBytes));
    std::mt19937_64 random(4);
    for (size_t i = 0; i < b.size(); i += 8) {
        uint64_t r = random();
        for (size_t k = 0; k < 8; ++k, r >>= 8) b[i + k] = static_cast<uint8_t>(r) == 0xFE ? 0xFD : static_cast<uint8_t>(r);
    }
    return b;
}

// The saved game file (with the pattern every 4 KiB) and the second file
// (the saved game with one byte changed every 4 KiB) in a scratch
// directory, removed when the run ends.
class StepFiles : public ScratchPair {
public:
    StepFiles() : StepFiles(StepSave()) {}

private:
    explicit StepFiles(const std::vector<uint8_t>& save) : ScratchPair("/tmp/TSXXXXXX", save, StepSecond(save)) {}

    static std::vector<uint8_t> StepSave() {
        std::vector<uint8_t> save = RandomBytes();
        for (int64_t at = FirstAt; at + 4 <= FileBytes; at += StepBytes) std::memcpy(&save[size_t(at)], Pattern, 4);
        return save;
    }
    static std::vector<uint8_t> StepSecond(std::vector<uint8_t> second) {
        for (int64_t at = FirstAt; at < FileBytes; at += StepBytes) second[size_t(at)] ^= 0x40;
        return second;
    }
};

StepFiles& TheStepFiles() {
    static StepFiles files;
    return files;
}

// The open game on the step files, split, with the remembered search; the
// game shares the files' descriptors and gives them back when it goes.
struct SteppedGame {
    OpenGame Game{GameRecord{}};
    std::unique_ptr<VariableTable> Table = std::make_unique<VariableTable>();
    ClusterStateRecord Cluster;
    std::unique_ptr<ToolsSession> Session;
    CountingTerminal Terminal{"tmux-256color"};
    std::unique_ptr<OwnDrawing> Drawing;

    SteppedGame() {
        HeadlessReset();
        ConsoleReset();
        StepFiles& files = TheStepFiles();
        Game.SaveFile = files.Save;
        Game.SecondFile = files.Second;
        Game.SplitScreen = true;
        Game.SaveFileSize = static_cast<int32_t>(FileBytes);
        std::memcpy(Game.Search.Pattern, Pattern, sizeof Pattern);
        Game.Search.Length = sizeof Pattern;
        Game.Search.Kind = SearchNumeric;
        Game.Search.LastSearchDefined = true;
        Session = std::make_unique<ToolsSession>(Game, *Table, Cluster, 0);
        Session->View.RowsShown = SplitRowsShown;
        Drawing = std::make_unique<OwnDrawing>(Terminal);
        Drawing->Draw();
    }
    ~SteppedGame() {
        Game.SaveFile = DosFile{};
        Game.SecondFile = DosFile{};
        Game.SplitScreen = false;
    }

    // What the tools screen does for a command key, and its next picture.
    void Step(ToolOutcome (*command)(ToolsSession&)) {
        ToolsSession& session = *Session;
        if (session.View.CursorOffset + 2 * StepBytes > FileBytes) session.View.CursorOffset = 0;
        const ToolOutcome outcome = command(session);
        if (!outcome.Cursor) std::abort(); // every step must find the next place
        session.View.CursorOffset = *outcome.Cursor;
        KeepCursorInView(session);
        DrawToolsHelp(true);
        DrawByteView(session);
        Drawing->Draw();
    }
};

void BM_CompareStep(benchmark::State& state) {
    SteppedGame stepped;
    const int64_t before = stepped.Terminal.Written();
    for (auto _ : state) stepped.Step(CompareFiles);
    state.counters["bytes/step"] = double(stepped.Terminal.Written() - before) / double(state.iterations());
}

void BM_FindRepeatStep(benchmark::State& state) {
    SteppedGame stepped;
    const int64_t before = stepped.Terminal.Written();
    for (auto _ : state) {
        PushKey('R'); // the answer to Find's question
        stepped.Step(FindValue);
    }
    state.counters["bytes/step"] = double(stepped.Terminal.Written() - before) / double(state.iterations());
}

// Where the next step's work begins: 4 KiB on each time, around the file.
int64_t NextStepFrom(int64_t& at) {
    at += StepBytes;
    if (at + StepBytes > FileBytes) at = FirstAt;
    return at + 1;
}

void BM_CompareStepWorkBaseline(benchmark::State& state) {
    StepFiles& files = TheStepFiles();
    std::vector<uint8_t> a(StepBytes), b(StepBytes);
    int64_t at = FirstAt;
    for (auto _ : state) {
        const int64_t from = NextStepFrom(at);
        ReadBytesAt(files.Save, from, a.data(), StepBytes);
        ReadBytesAt(files.Second, from, b.data(), StepBytes);
        benchmark::DoNotOptimize(FirstDifference(a.data(), b.data(), StepBytes));
    }
}

void BM_FindStepWorkBaseline(benchmark::State& state) {
    StepFiles& files = TheStepFiles();
    std::vector<uint8_t> a(StepBytes);
    int64_t at = FirstAt;
    for (auto _ : state) {
        const int64_t from = NextStepFrom(at);
        ReadBytesAt(files.Save, from, a.data(), StepBytes);
        benchmark::DoNotOptimize(memmem(a.data(), a.size(), Pattern, sizeof Pattern));
    }
}

const FigureMeasure MillisecondsOfCpu{"", "ms", 1e3};
const bool CompareStepFigure =
    AddFigure("C step (differences every 4 KiB)", "BM_CompareStep", "BM_CompareStepWorkBaseline", MillisecondsOfCpu);
const bool FindStepFigure =
    AddFigure("F,R step (a match every 4 KiB)", "BM_FindRepeatStep", "BM_FindStepWorkBaseline", MillisecondsOfCpu);
} // namespace

BENCHMARK(BM_CompareStepWorkBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompareStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindStepWorkBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindRepeatStep)->Unit(benchmark::kMicrosecond);
