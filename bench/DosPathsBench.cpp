// What the 8.3 layer costs over the host: resolving a DOS path lists one
// directory per component, and a search stats every entry. The baseline is
// the host's own stat of the same file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fs/FileSystem.h"

namespace {
// A directory of n long file names (every one an alias) under a short path.
class LongNameDir {
public:
    explicit LongNameDir(int n) {
        char tmpl[] = "/tmp/TBXXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        path_ = tmpl;
        std::filesystem::create_directories(path_ + "/saved games");
        for (int i = 0; i < n; ++i)
            std::ofstream(path_ + "/saved games/savegame slot " + std::to_string(i) + ".sav") << "x";
        if (HostToDosPath(path_ + "/saved games", dos_) != DosOk) std::abort();
    }
    ~LongNameDir() { std::filesystem::remove_all(path_); }
    std::string Host(const std::string& name) const { return path_ + "/saved games/" + name; }
    const std::string& Dos() const { return dos_; }

private:
    std::string path_;
    std::string dos_;
};

void BM_HostStat(benchmark::State& state) {
    LongNameDir dir(static_cast<int>(state.range(0)));
    std::string host = dir.Host("savegame slot 7.sav");
    struct stat st;
    for (auto _ : state) benchmark::DoNotOptimize(stat(host.c_str(), &st));
}

void BM_DosToHostPathAbsolute(benchmark::State& state) {
    LongNameDir dir(static_cast<int>(state.range(0)));
    std::string dos;
    HostToDosPath(dir.Host("savegame slot 7.sav"), dos);
    std::string host;
    for (auto _ : state) benchmark::DoNotOptimize(DosToHostPath(dos, host));
}

void BM_DosToHostPathRelative(benchmark::State& state) {
    LongNameDir dir(static_cast<int>(state.range(0)));
    std::string saved = std::filesystem::current_path().string();
    if (TryChangeDir(dir.Dos()) != DosOk) std::abort();
    std::string host;
    for (auto _ : state) benchmark::DoNotOptimize(DosToHostPath("GAMEDAT.TSL", host));
    if (chdir(saved.c_str()) != 0) std::abort();
}

void BM_SearchWholeDirectory(benchmark::State& state) {
    LongNameDir dir(static_cast<int>(state.range(0)));
    std::string pattern = dir.Dos() + "\\*.*";
    for (auto _ : state) {
        SearchRec rec;
        int n = 0;
        for (int e = FindFirst(pattern, 0x30, rec); e == DosOk; e = FindNext(rec)) ++n;
        benchmark::DoNotOptimize(n);
    }
}
} // namespace

BENCHMARK(BM_HostStat)->Arg(20)->Arg(2000)->Arg(20000);
BENCHMARK(BM_DosToHostPathAbsolute)->Arg(20)->Arg(2000)->Arg(20000);
BENCHMARK(BM_DosToHostPathRelative)->Arg(20)->Arg(2000)->Arg(20000);
BENCHMARK(BM_SearchWholeDirectory)->Arg(20)->Arg(2000)->Arg(20000);
