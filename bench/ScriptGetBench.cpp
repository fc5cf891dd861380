// --get of one value, the real program started as a script starts it, from
// a list of 256 games and a module of 255 variables, beside xxd reading the
// same two bytes of the same save: start-up dominates both. Wall time per
// run, as a counter, since the work happens in the child processes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Figures.h"
#include "fs/FileSystem.h"
#include "game/GameRecord.h"
#include "game/ValueCodec.h"
#include "game/VariableTable.h"

extern char** environ;

namespace {
// A folder with SAVE.GAM (4192 bytes, the gold at 516), a module of 255
// variables and a list of 256 games, the wanted one last.
struct ScriptFolder {
    std::string Path;
    ScriptFolder() {
        char pattern[] = "/tmp/tessaly-bench-script-XXXXXX";
        Path = mkdtemp(pattern);
        std::string save(4192, '\0');
        save[516] = char(0xCC);
        save[517] = char(0x23);
        std::ofstream(Path + "/SAVE.GAM", std::ios::binary) << save;
        std::string module;
        for (int i = 0; i < 255; ++i) {
            VariableRecord v{};
            v.Name.Set(i == 254 ? "Gold" : "Var " + std::to_string(i));
            v.Offset = i == 254 ? 516 : i * 2;
            v.Type = UnsignedWord;
            module.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
        std::ofstream(Path + "/GAME.MDL", std::ios::binary) << module;
        std::string list;
        for (int i = 1; i <= MaxGames; ++i) {
            GameRecord g{};
            g.GameName.Set("Game " + std::to_string(i));
            g.SaveDirectory.Set(DosDirectory());
            g.SaveFileName.Set("SAVE.GAM");
            g.ModuleFileName.Set("GAME.MDL");
            list.append(reinterpret_cast<const char*>(&g), sizeof g);
        }
        std::ofstream(Path + "/GAMEDAT.TSL", std::ios::binary) << list;
    }
    ~ScriptFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
    // The folder as the games list names it.
    std::string DosDirectory() const {
        std::string dos;
        HostToDosPath(Path, dos);
        return dos;
    }
};

// Runs the program with its output to /dev/null in the folder; false when
// it did not end with 0.
bool Run(const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string here = std::getenv("PWD") ? std::getenv("PWD") : "/";
    if (chdir(folder.c_str()) != 0) return false;
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error == 0) waitpid(pid, &status, 0);
    if (chdir(here.c_str()) != 0) return false;
    return error == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments, const std::string& folder) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!Run(arguments, folder)) {
            state.SkipWithError(("could not run " + arguments[0]).c_str());
            return;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["wall_ms"] = seconds * 1e3 / double(state.iterations());
}

const ScriptFolder& Folder() {
    static ScriptFolder folder;
    return folder;
}

void BM_ScriptGetOneValue(benchmark::State& state) {
    Measure(state, {TESSALY_BINARY, "--get", "Game 256", "Gold"}, Folder().Path);
}

void BM_XxdTwoBytesBaseline(benchmark::State& state) {
    Measure(state, {"xxd", "-s", "516", "-l", "2", "SAVE.GAM"}, Folder().Path);
}

const bool ScriptGetFigure = AddFigure("--get of one value, 256 games, 255 variables", "BM_ScriptGetOneValue",
                                       "BM_XxdTwoBytesBaseline", FigureMeasure{"wall_ms", "ms", 1});
} // namespace

BENCHMARK(BM_ScriptGetOneValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XxdTwoBytesBaseline)->Unit(benchmark::kMillisecond);
