// Split over a directory of thousands of saves: from the key to the
// picker's first screen (the directory read, the second file guessed, the
// listing sorted and drawn), then Esc. The baseline, timed in the same run
// on the same directory, is the host's own listing of names, sizes and
// times: find -maxdepth 1 -printf '%s %T@', its output read to the end.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "fs/FileSystem.h"
#include "game/OpenGame.h"
#include "game/VariableTable.h"
#include "tools/SplitScreen.h"
#include "tools/ToolsState.h"
#include "backend/HeadlessConsole.h"

namespace {
// n saves under long names (every one an alias) of a few sizes, and the
// game's own save among them.
class SavesDir {
public:
    explicit SavesDir(int n) {
        char tmpl[] = "/tmp/TSXXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        path_ = std::string(tmpl) + "/saved games";
        std::filesystem::create_directories(path_);
        for (int i = 0; i < n; ++i)
            std::ofstream(path_ + "/savegame slot " + std::to_string(i) + ".sav") << std::string(size_t(i % 7), 'x');
        std::ofstream(path_ + "/SAVE.DAT") << "xxx";
        if (HostToDosPath(path_, dos_) != DosOk) std::abort();
    }
    ~SavesDir() { std::filesystem::remove_all(std::filesystem::path(path_).parent_path()); }
    const std::string& Host() const { return path_; }
    const std::string& Dos() const { return dos_; }

private:
    std::string path_;
    std::string dos_;
};

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The lines find printed, or -1 when it could not run.
long FindListing(const std::string& dir) {
    const std::string command = "find '" + dir + "' -maxdepth 1 -printf '%s %T@\\n'";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1;
    long lines = 0;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, out)) ++lines;
    return pclose(out) == 0 ? lines : -1;
}

void BM_SplitPickerOverDirectory(benchmark::State& state) {
    RecordHomeDirectory();
    SavesDir dir(static_cast<int>(state.range(0)));
    auto table = std::make_unique<VariableTable>();
    ClusterStateRecord cluster{};
    double find = 0, split = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long lines = 0;
        find += SecondsOf([&] { lines = FindListing(dir.Host()); });
        if (lines != state.range(0) + 2) state.SkipWithError("find did not list the directory");
        GameRecord record{};
        record.SaveDirectory.Set(dir.Dos());
        record.SaveFileName.Set("SAVE.DAT");
        OpenGame game(record);
        game.SaveFileSize = 3;
        ToolsSession session(game, *table, cluster, 0);
        HeadlessReset();
        PushKey(27);
        state.ResumeTiming();
        split += SecondsOf([&] { benchmark::DoNotOptimize(ChooseSecondFile(session)); });
        if (game.SecondFileName.empty()) state.SkipWithError("no second file was proposed");
    }
    state.counters["find ms"] = 1000 * find / double(state.iterations());
    state.counters["ratio to find"] = split / find;
}
} // namespace

BENCHMARK(BM_SplitPickerOverDirectory)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
