// Opening a game reads the module file and the value of every variable from
// the saved game file. The baseline reads the same bytes with plain host
// calls and converts nothing; LoadModule adds the DOS name resolution, the
// checks and the value texts.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/GameRecord.h"
#include "game/ValueCodec.h"
#include "game/VariableTable.h"
#include "backend/HeadlessConsole.h"

namespace {
constexpr int SaveSize = 64 * 1024;

// A start-up directory with a saved game file and a module of n variables
// of every type, spread over the file; the game open as the module screen
// leaves it.
class GameDir {
public:
    explicit GameDir(int n) {
        char tmpl[] = "/tmp/TMXXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        path_ = tmpl;
        saved_ = std::filesystem::current_path().string();
        std::filesystem::current_path(path_);
        RecordHomeDirectory(); // where the module file is kept

        std::string save(SaveSize, '\0');
        for (int i = 0; i < SaveSize; ++i) save[static_cast<size_t>(i)] = static_cast<char>('A' + i % 26);
        std::ofstream("SAVE.DAT", std::ios::binary) << save;
        for (int i = 0; i < n; ++i) {
            VariableRecord r{};
            r.Name.Set("Variable " + std::to_string(i));
            r.Offset = i * (SaveSize / n);
            r.Type = static_cast<int8_t>(FirstType + i % (LastType - FirstType + 1));
            records_.push_back(r);
        }
        std::ofstream("GAME.MDL", std::ios::binary)
            .write(reinterpret_cast<const char*>(records_.data()),
                   static_cast<std::streamsize>(records_.size() * sizeof(VariableRecord)));

        HeadlessReset(); // the console of a run without a terminal
        GameRecord record{};
        record.SaveDirectory.Set(GetCurrentDir());
        record.SaveFileName.Set("SAVE.DAT");
        record.ModuleFileName.Set("GAME.MDL");
        game_ = std::make_unique<OpenGame>(record);
        AssignFile(game_->SaveFile, SaveFilePath(*game_));
        OpenFile(game_->SaveFile, 1);
        game_->SaveFileSize = static_cast<int32_t>(FileSizeInBytes(game_->SaveFile));
    }
    ~GameDir() {
        CloseGameFiles(*game_);
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(path_);
    }
    const std::vector<VariableRecord>& Records() const { return records_; }
    OpenGame& Game() { return *game_; }

private:
    std::unique_ptr<OpenGame> game_;
    std::string path_;
    std::string saved_;
    std::vector<VariableRecord> records_;
};

void BM_ReadSameBytesPlainly(benchmark::State& state) {
    GameDir dir(static_cast<int>(state.range(0)));
    std::vector<VariableRecord> records(dir.Records().size());
    uint8_t bytes[LastType];
    for (auto _ : state) {
        int module = open("GAME.MDL", O_RDONLY);
        benchmark::DoNotOptimize(read(module, records.data(), records.size() * sizeof(VariableRecord)));
        close(module);
        int save = open("SAVE.DAT", O_RDONLY);
        for (const auto& r : records)
            benchmark::DoNotOptimize(pread(save, bytes, static_cast<size_t>(TypeSize(r.Type)), int32_t(r.Offset)));
        close(save);
    }
}

void BM_LoadModule(benchmark::State& state) {
    GameDir dir(static_cast<int>(state.range(0)));
    auto table = std::make_unique<VariableTable>();
    for (auto _ : state) benchmark::DoNotOptimize(LoadModule(*table, dir.Game()));
    if (table->VariableCount != state.range(0)) state.SkipWithError("the module did not load");
}
} // namespace

BENCHMARK(BM_ReadSameBytesPlainly)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadModule)->Arg(1000)->Unit(benchmark::kMicrosecond);
