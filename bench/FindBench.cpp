// Find scans the saved game file for a pattern. Each scan is measured
// against a baseline over the same bytes in the same run: memchr or memmem
// over a buffer in memory, and for the file, plain positioned reads of the
// same blocks with memchr or memmem. The patterns never match, so every
// byte is seen. The worst case of the match step is a long pattern whose
// every byte keeps a partial match going: "ABABABABAC" over "ABAB...".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Figures.h"
#include "game/OpenGame.h"
#include "game/VariableTable.h"
#include "tools/FindMatcher.h"
#include "tools/FindValue.h"
#include "backend/HeadlessConsole.h"

namespace {
constexpr int64_t MemoryBytes = int64_t(256) << 20;
constexpr int64_t FileBytes = int64_t(1) << 30;

// Random bytes without 0xFE: the first pattern byte 0xDC comes about every
// 256 bytes, and "DC 05 FE FE" never completes.
const std::vector<uint8_t>& SparseBuffer() {
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> b(static_cast<size_t>(MemoryBytes));
        std::mt19937_64 random(1);
        for (size_t i = 0; i < b.size(); i += 8) {
            uint64_t r = random();
            for (size_t k = 0; k < 8; ++k, r >>= 8) b[i + k] = static_cast<uint8_t>(r) == 0xFE ? 0xFD : static_cast<uint8_t>(r);
        }
        return b;
    }();
    return buffer;
}

// Zeros: with the pattern 00 00 00 01 (16777216) every byte is a possible
// start, so the match step runs on all of them.
const std::vector<uint8_t>& ZeroBuffer() {
    static const std::vector<uint8_t> buffer(static_cast<size_t>(MemoryBytes), 0);
    return buffer;
}

// Little-endian words 2..254: every other byte is 0, the first byte of the
// pattern 00 01 (the number 256), which never completes.
const std::vector<uint8_t>& WordBuffer() {
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> b(static_cast<size_t>(MemoryBytes));
        std::mt19937 random(2);
        for (size_t i = 0; i < b.size(); i += 2) b[i] = static_cast<uint8_t>(2 + random() % 253);
        return b;
    }();
    return buffer;
}

// "ABAB...": every byte of it is a byte of the worst-case pattern.
const std::vector<uint8_t>& AlternatingBuffer() {
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> b(static_cast<size_t>(MemoryBytes));
        for (size_t i = 0; i < b.size(); ++i) b[i] = i % 2 ? 'B' : 'A';
        return b;
    }();
    return buffer;
}

const uint8_t SparsePattern[] = {0xDC, 0x05, 0xFE, 0xFE};
const uint8_t WorstPattern[] = {'A', 'B', 'A', 'B', 'A', 'B', 'A', 'B', 'A', 'C'};
const uint8_t DensePattern[] = {0x00, 0x00, 0x00, 0x01};

void BM_MemchrBaseline(benchmark::State& state, const std::vector<uint8_t>* (*buffer)(), uint8_t absent) {
    const auto& b = *buffer();
    for (auto _ : state) benchmark::DoNotOptimize(std::memchr(b.data(), absent, b.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}

void MemmemOver(benchmark::State& state, const std::vector<uint8_t>& b, const uint8_t* pattern, size_t length) {
    for (auto _ : state) benchmark::DoNotOptimize(memmem(b.data(), b.size(), pattern, length));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}

void BM_MemmemBaseline(benchmark::State& state) {
    MemmemOver(state, SparseBuffer(), SparsePattern, sizeof SparsePattern);
}
void BM_MemmemWorstCaseBaseline(benchmark::State& state) {
    MemmemOver(state, AlternatingBuffer(), WorstPattern, sizeof WorstPattern);
}

void MatchStepOver(benchmark::State& state, const std::vector<uint8_t>& b, const uint8_t* pattern, int length,
                   bool fold) {
    MatchAutomaton a;
    BuildMatchAutomaton(a, pattern, length, fold);
    for (auto _ : state) {
        int j = 1;
        benchmark::DoNotOptimize(RunMatchStep(a, j, b.data(), static_cast<int64_t>(b.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}

const std::vector<uint8_t>* Sparse() { return &SparseBuffer(); }
const std::vector<uint8_t>* Zeros() { return &ZeroBuffer(); }
const std::vector<uint8_t>* Words() { return &WordBuffer(); }
const uint8_t WordPattern[] = {0x00, 0x01};

void BM_MatchStepSparse(benchmark::State& state) { MatchStepOver(state, SparseBuffer(), SparsePattern, 4, false); }
void BM_MatchStepDense(benchmark::State& state) { MatchStepOver(state, ZeroBuffer(), DensePattern, 4, false); }
void BM_MatchStepWords(benchmark::State& state) { MatchStepOver(state, WordBuffer(), WordPattern, 2, false); }
// A text search: "GOLD" folded, so both G and g start a partial match.
void BM_MatchStepText(benchmark::State& state) {
    MatchStepOver(state, SparseBuffer(), reinterpret_cast<const uint8_t*>("GOL\xFE"), 4, true);
}
void BM_MatchStepWorstCase(benchmark::State& state) {
    MatchStepOver(state, AlternatingBuffer(), WorstPattern, sizeof WorstPattern, false);
}

// A 1 GiB saved game file of the given bytes over and over, in a scratch
// directory removed when the run ends. Each benchmark puts it in place as
// the open saved game file, because other benchmarks open files of their
// own there.
class BigSaveFile {
public:
    explicit BigSaveFile(const std::vector<uint8_t>& block) {
        char tmpl[] = "/tmp/TFXXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        path_ = tmpl;
        const std::string saved = std::filesystem::current_path().string();
        std::filesystem::current_path(path_);
        int fd = open("SAVE.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (int64_t done = 0; done < FileBytes; done += MemoryBytes)
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) std::abort();
        close(fd);
        AssignFile(File, GetCurrentDir() + "\\SAVE.DAT");
        OpenFile(File, 1);
        std::filesystem::current_path(saved);
    }
    ~BigSaveFile() {
        CloseFile(File);
        std::filesystem::remove_all(path_);
    }
    // The game shares the descriptor and must give it back (PutBack) before
    // it goes.
    void UseAsSaveFile(OpenGame& game) {
        HeadlessReset();
        game.SaveFile = File;
        game.SaveFileSize = static_cast<int32_t>(FileBytes);
    }
    static void PutBack(OpenGame& game) { game.SaveFile = DosFile{}; }

    DosFile File;

private:
    std::string path_;
};

BigSaveFile& TheBigFile() {
    static BigSaveFile file(SparseBuffer());
    return file;
}

BigSaveFile& TheAlternatingFile() {
    static BigSaveFile file(AlternatingBuffer());
    return file;
}

// The same blocks as the scan reads, with memchr or memmem over each.
template <typename Search>
void FileReadAnd(benchmark::State& state, BigSaveFile& big, Search search) {
    std::vector<uint8_t> block(1 << 20);
    for (auto _ : state) {
        for (int64_t at = 0; at < FileBytes; at += static_cast<int64_t>(block.size())) {
            ReadBytesAt(big.File, at, block.data(), static_cast<int64_t>(block.size()));
            benchmark::DoNotOptimize(search(block));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes);
}

void BM_FileReadAndMemchrBaseline(benchmark::State& state) {
    FileReadAnd(state, TheBigFile(), [](const std::vector<uint8_t>& b) { return std::memchr(b.data(), 0xFE, b.size()); });
}
void BM_FileReadAndMemmemBaseline(benchmark::State& state) {
    FileReadAnd(state, TheBigFile(), [](const std::vector<uint8_t>& b) {
        return memmem(b.data(), b.size(), SparsePattern, sizeof SparsePattern);
    });
}
void BM_FileReadAndMemmemWorstCaseBaseline(benchmark::State& state) {
    FileReadAnd(state, TheAlternatingFile(), [](const std::vector<uint8_t>& b) {
        return memmem(b.data(), b.size(), WorstPattern, sizeof WorstPattern);
    });
}

void ScanFor(benchmark::State& state, BigSaveFile& big, const uint8_t* pattern, int length) {
    OpenGame game{GameRecord{}};
    big.UseAsSaveFile(game);
    std::memcpy(game.Search.Pattern, pattern, static_cast<size_t>(length));
    game.Search.Length = length;
    game.Search.Kind = SearchGroup;
    for (auto _ : state) benchmark::DoNotOptimize(ScanSaveFile(game, 0));
    BigSaveFile::PutBack(game);
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes);
}

void BM_ScanSaveFile(benchmark::State& state) { ScanFor(state, TheBigFile(), SparsePattern, sizeof SparsePattern); }
void BM_ScanSaveFileWorstCase(benchmark::State& state) {
    ScanFor(state, TheAlternatingFile(), WorstPattern, sizeof WorstPattern);
}

const FigureMeasure MillisecondsOfCpu{"", "ms", 1e3};
const bool FindFigure = AddFigure("Find, 1 GiB file, a 4-byte number, vs memmem", "BM_ScanSaveFile",
                                  "BM_FileReadAndMemmemBaseline", MillisecondsOfCpu);
// The copy floor: the same reads with the cheapest look at every byte.
const bool FindFloorFigure = AddFigure("Find, 1 GiB file, a 4-byte number, vs memchr", "BM_ScanSaveFile",
                                       "BM_FileReadAndMemchrBaseline", MillisecondsOfCpu);
const bool WorstFindFigure = AddFigure("Find, 1 GiB file, the worst case", "BM_ScanSaveFileWorstCase",
                                       "BM_FileReadAndMemmemWorstCaseBaseline", MillisecondsOfCpu);
const bool WorstMatchFigure = AddFigure("match step, 256 MiB, the worst case", "BM_MatchStepWorstCase",
                                        "BM_MemmemWorstCaseBaseline", MillisecondsOfCpu);
} // namespace

BENCHMARK_CAPTURE(BM_MemchrBaseline, sparse, Sparse, 0xFE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchStepSparse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchStepText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemchrBaseline, zeros, Zeros, 0x01)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchStepDense)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemchrBaseline, words, Words, 0xFF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchStepWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemWorstCaseBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchStepWorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileReadAndMemchrBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileReadAndMemmemBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileReadAndMemmemWorstCaseBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSaveFileWorstCase)->Unit(benchmark::kMillisecond);
