// What the flush after each change costs: a value written into a 64 KiB
// save by the one write road (its checks, the read of the old bytes, the
// write, the flush, the journal), against the same bytes written alone, in
// the same run. Wall-clock time per change: the flush waits for the disk,
// not for the processor. The flush is made once a change, never per key.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Figures.h"
#include "ScratchFiles.h"
#include "game/OpenGame.h"

namespace {
constexpr int64_t FileBytes = int64_t(64) << 10;

// A writable save in a scratch directory of its own, removed with it.
struct WritableSave {
    std::string Directory = MakeScratchDirectory("/tmp/TWXXXXXX");
    OpenGame Game{GameRecord{}};

    WritableSave() {
        WriteScratchFile(Directory + "/SAVE.DAT", std::vector<uint8_t>(static_cast<size_t>(FileBytes), 0));
        const std::filesystem::path saved = std::filesystem::current_path();
        std::filesystem::current_path(Directory);
        Game.Game.SaveDirectory.Set(GetCurrentDir());
        Game.Game.SaveFileName.Set("SAVE.DAT");
        std::filesystem::current_path(saved);
        if (OpenSaveFile(Game) != DosOk) std::abort();
        Game.SaveFileSize = static_cast<int32_t>(FileBytes);
    }
    ~WritableSave() {
        CloseGameFiles(Game);
        std::filesystem::remove_all(Directory);
    }
};

// Two bytes at a moving offset, each a new value, so that every change writes.
template <typename Change>
void MeasureChanges(benchmark::State& state, Change change) {
    WritableSave save;
    int64_t changes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(changes), static_cast<uint8_t>(changes >> 8)};
        change(save.Game, (changes * 2) % FileBytes, bytes);
        ++changes;
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    state.counters["us/change"] = spent.count() / double(changes ? changes : 1);
}

void BM_ValueWrittenAndFlushed(benchmark::State& state) {
    MeasureChanges(state, [](OpenGame& game, int64_t offset, const uint8_t* bytes) {
        if (WriteSaveBytes(game, offset, bytes, 2).Status != WriteStatus::Written) std::abort();
    });
}

void BM_ValueWrittenAlone(benchmark::State& state) {
    MeasureChanges(state, [](OpenGame& game, int64_t offset, const uint8_t* bytes) {
        if (TryWriteBytesAt(game.SaveFile, offset, bytes, 2) != DosOk) std::abort();
    });
}

const bool FlushCost = AddFigure("wall time per value change, flushed", "BM_ValueWrittenAndFlushed",
                                 "BM_ValueWrittenAlone", FigureMeasure{"us/change", "us", 1});
} // namespace

BENCHMARK(BM_ValueWrittenAlone)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueWrittenAndFlushed)->UseRealTime()->Unit(benchmark::kMicrosecond);
