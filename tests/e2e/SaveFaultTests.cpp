// Saves of the real program under strace: a first run records the system
// calls of each save; then every one of them is made to fail (ENOSPC or EIO),
// and to be the one at which the program is killed, each in a run of its
// own. Afterwards the file must be byte for byte the old one or the new one,
// a failure must be told in a message box while the program goes on (the
// list and the module stay in memory; a save whose directory the disk did not
// confirm is the new file, told as saved but not confirmed), and only a
// killed save may leave its temporary file (which the next start removes).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/TmuxSession.h"
#include "fs/FileSystem.h"
#include "support/GameFixtures.h"
#include "support/ModuleRecords.h"
#include "game/ValueCodec.h"

namespace {
namespace fs = std::filesystem;

// The system calls a save makes, as strace names them.
constexpr const char* SaveCallNames =
    "openat,close,pwrite64,fsync,fchmod,fchown,rename,renameat,renameat2,linkat";

// Runs the program under strace, which writes its log to $FAULT_LOG. Leak
// checking (in the sanitizer build) cannot work under a tracer.
constexpr const char* Wrapper = R"(#!/bin/sh
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec strace -f -y -qq -o "$FAULT_LOG" -e trace=$FAULT_TRACE $FAULT_INJECT "$FAULT_PROGRAM"
)";

// One system call of a save: its name, which call of that name it is, which
// of the road's saves it belongs to (from 0), and whether it flushes or
// closes that save's directory.
struct SaveCall {
    std::string Name;
    int Ordinal;
    int Save = 0;
    bool OfDirectory = false;
};

// What the user does in one run: the keys, each with what to wait for
// afterwards. A run that the program leaves early stops where it left.
struct KeyStep {
    std::string Key;
    bool Literal;
    std::string Then;
};

// A road through the program that saves a file, and the file before and
// after (which may name the run's directory). File lies in Folder (relative
// to the run's directory), where Others may stand too; Kept, when named, is
// a file that every run with a fault must leave as it was (KeptBytes).
// ConfirmedLater lists the saves whose directory a later save of the road
// flushes again: a failed flush or close of their directory is confirmed
// there, so the road goes on as without a fault, and Kept ends as KeptNewBytes.
struct SaveScene {
    std::string File;
    std::function<void(const TmuxSession&)> Prepare;
    std::vector<KeyStep> Steps;
    std::string Old;
    std::function<std::string(const TmuxSession&)> New;
    int Saves; // how many saves in Folder the road makes
    std::string Folder;
    std::vector<std::string> Others = {"GAMEDAT.TSL", "SAVE.DAT", "QUEST.MDL"};
    std::vector<std::string> Environment;
    std::string Kept;
    std::string KeptBytes;
    std::vector<int> ConfirmedLater;
    std::string KeptNewBytes;
};

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Wrapped {
  public:
    Wrapped() {
        script_ = Dir.MakeFile("strace-tessaly", Wrapper);
        chmod(script_.c_str(), 0755);
    }
    const std::string& Script() const { return script_; }
    ScratchDir Dir;

  private:
    std::string script_;
};

// The words of every box that says a list, module or backup could not be
// saved, and of every box that says one was saved but the disk did not
// confirm it (the file then being the new one).
constexpr const char* NotSaved = "cannot be";
constexpr const char* NotConfirmed = "may not survive";

// What one run of a scene showed: its exit status (-1 when the program did
// not end) and whether a box told that a save failed or was not confirmed.
struct SceneRun {
    int Status = -1;
    bool Told = false;
};

// Waits for text (or for the program to end); a box telling that a save
// failed or was not confirmed is noted and closed with a key on the way. The
// runs go four at a time under strace, so the waits are long.
bool WaitTelling(TmuxSession& s, const std::string& text, SceneRun& run) {
    auto ended = [&] { return s.WaitForExit(0ms).has_value(); };
    auto boxShown = [&] {
        const std::string screen = s.Screen();
        return (screen.find(NotSaved) != std::string::npos &&
                (screen.find("saved in this directory") != std::string::npos ||
                 screen.find("BACKUPS:") != std::string::npos)) ||
               screen.find(NotConfirmed) != std::string::npos;
    };
    for (int boxes = 0; boxes < 4; ++boxes) {
        bool box = false;
        const bool came = s.WaitFor(
            [&] {
                if (boxShown()) return box = true;
                return (!text.empty() && s.Screen().find(text) != std::string::npos) || ended();
            },
            20s);
        if (!came) return false;
        if (!box) return true;
        run.Told = true;
        s.Press("x");
        if (!s.WaitFor([&] { return !boxShown() || ended(); }, 20s)) return false;
    }
    return false;
}

// One run of a scene; inject is strace's -e inject= argument, or empty. The
// strace log is left in log.
SceneRun RunScene(const SaveScene& scene, const std::string& inject, TmuxSession& s, const std::string& log) {
    scene.Prepare(s);
    std::vector<std::string> environment = {"FAULT_LOG=" + log, "FAULT_TRACE=" + std::string(SaveCallNames),
                                            "FAULT_INJECT=" + (inject.empty() ? "" : "-e inject=" + inject),
                                            "FAULT_PROGRAM=" + std::string(TESSALY_BINARY)};
    environment.insert(environment.end(), scene.Environment.begin(), scene.Environment.end());
    s.Start(environment);
    SceneRun run;
    auto ended = [&] { return s.WaitForExit(0ms).has_value(); };
    if (!WaitTelling(s, "Games Screen Help Window", run)) return run;
    for (const KeyStep& step : scene.Steps) {
        if (ended()) break;
        if (step.Literal)
            s.Type(step.Key);
        else
            s.Press(step.Key);
        if (step.Then.empty()) continue;
        if (!WaitTelling(s, step.Then, run)) return run;
    }
    WaitTelling(s, "", run);
    auto status = s.WaitForExit(10s);
    run.Status = status ? *status : -1;
    return run;
}

// The calls of the first saves in a recorded log: from the opening of the
// directory that holds the file (without O_NONBLOCK, which listing it uses;
// by its path, or from a folder held open, as the descriptor strace shows
// for the result says) to its closing.
std::vector<SaveCall> SaveCallsIn(const std::string& log, const std::string& dir, int saves) {
    std::vector<SaveCall> calls;
    const int total = saves;
    std::map<std::string, int> seen;
    std::istringstream in(log);
    std::string dirFd;
    for (std::string line; saves > 0 && std::getline(in, line);) {
        size_t start = line.find_first_not_of(' ', line.find(' ')); // after the process id
        size_t open = line.find('(', start);
        if (open == std::string::npos) continue;
        std::string name = line.substr(start, open - start);
        int ordinal = ++seen[name];
        const bool namesDir =
            line.find("\"" + dir + "\"") != std::string::npos || line.ends_with("<" + dir + ">");
        bool opensDir = name == "openat" && namesDir &&
                        line.find("O_DIRECTORY") != std::string::npos &&
                        line.find("O_NONBLOCK") == std::string::npos;
        if (dirFd.empty() && opensDir) {
            size_t eq = line.rfind("= ");
            dirFd = line.substr(eq + 2, line.find('<', eq) - eq - 2);
        }
        if (dirFd.empty()) continue;
        const bool ofDirectory = (name == "fsync" || name == "close") &&
                                 line.find(name + "(" + dirFd + "<") != std::string::npos;
        calls.push_back({name, ordinal, total - saves, ofDirectory});
        if (name == "close" && line.find("close(" + dirFd + "<") != std::string::npos) {
            dirFd.clear();
            --saves;
        }
    }
    return calls;
}

std::string FolderOf(const TmuxSession& s, const SaveScene& scene) {
    return scene.Folder.empty() ? s.Directory() : std::string(fs::path(s.Directory()) / scene.Folder);
}

std::vector<std::string> LeftOver(const TmuxSession& s, const SaveScene& scene) {
    std::vector<std::string> extra;
    const std::string file = fs::path(scene.File).filename();
    if (!fs::is_directory(FolderOf(s, scene))) return extra;
    for (const auto& entry : fs::directory_iterator(FolderOf(s, scene))) {
        const std::string name = entry.path().filename();
        if (name != file && std::find(scene.Others.begin(), scene.Others.end(), name) == scene.Others.end())
            extra.push_back(name);
    }
    return extra;
}

// The outcome of one injected run, checked on the main thread.
struct Outcome {
    std::string What;
    int Status;
    bool Told;
    bool Injected;
    bool OldOrNew;
    std::vector<std::string> Extra;
    bool StaleRemoved;
    bool KeptAsItWas;
    bool KeptAsNew;
};

// strace's -e inject= argument that makes this call fail in this way.
std::string InjectArgument(const SaveCall& call, const std::string& how) {
    return call.Name + ":" + how + ":when=" + std::to_string(call.Ordinal);
}

Outcome RunInjected(const SaveScene& scene, const SaveCall& call, const std::string& how) {
    Wrapped wrapper;
    TmuxSession s(wrapper.Script());
    std::string log = wrapper.Dir / "log";
    std::string inject = InjectArgument(call, how);
    Outcome o;
    o.What = inject;
    const SceneRun run = RunScene(scene, inject, s, log);
    o.Status = run.Status;
    o.Told = run.Told;
    o.Injected = ReadWhole(log).find("(INJECTED)") != std::string::npos ||
                 ReadWhole(log).find("+++ killed by SIGKILL") != std::string::npos;
    std::string now = s.HasFile(scene.File) ? s.ReadFile(scene.File) : "";
    o.OldOrNew = now == scene.Old || now == scene.New(s);
    o.KeptAsItWas = scene.Kept.empty() || s.ReadFile(scene.Kept) == scene.KeptBytes;
    o.KeptAsNew = scene.Kept.empty() || s.ReadFile(scene.Kept) == scene.KeptNewBytes;
    o.Extra = LeftOver(s, scene);
    o.StaleRemoved = true;
    if (!o.Extra.empty()) {
        std::string cwd = fs::current_path();
        fs::current_path(FolderOf(s, scene));
        RemoveStaleTemporaryFiles();
        fs::current_path(cwd);
        o.StaleRemoved = LeftOver(s, scene).empty();
    }
    return o;
}

std::string Written(const Outcome& o) {
    std::ostringstream line;
    line << o.What << '\t' << o.Status << '\t' << o.Told << '\t' << o.Injected << '\t' << o.OldOrNew << '\t'
         << o.StaleRemoved << '\t' << o.KeptAsItWas << '\t' << o.KeptAsNew << '\t' << (o.Extra.empty() ? "-" : o.Extra.front());
    return line.str();
}

Outcome Read(const std::string& text) {
    std::istringstream line(text);
    Outcome o;
    std::string extra;
    std::getline(line, o.What, '\t');
    line >> o.Status >> o.Told >> o.Injected >> o.OldOrNew >> o.StaleRemoved >> o.KeptAsItWas >> o.KeptAsNew >> extra;
    if (extra != "-") o.Extra.push_back(extra);
    return o;
}

// Runs the injected runs a few at a time, each worker a process of its own:
// forks from several threads of one process would hand one another's pipes
// to the tmux servers they start, and wait for ever.
std::vector<Outcome> RunInWorkers(const SaveScene& scene,
                                  const std::vector<std::pair<SaveCall, std::string>>& runs) {
    constexpr size_t Workers = 4;
    ScratchDir results;
    std::vector<pid_t> workers;
    for (size_t w = 0; w < Workers; ++w) {
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            std::ofstream out(results / std::to_string(w));
            for (size_t i = w; i < runs.size(); i += Workers)
                out << Written(RunInjected(scene, runs[i].first, runs[i].second)) << '\n';
            out.close();
            _exit(0);
        }
        workers.push_back(pid);
    }
    for (pid_t pid : workers) waitpid(pid, nullptr, 0);
    std::vector<Outcome> outcomes;
    for (size_t w = 0; w < Workers; ++w) {
        std::ifstream in(results / std::to_string(w));
        for (std::string line; std::getline(in, line);) outcomes.push_back(Read(line));
    }
    EXPECT_EQ(outcomes.size(), runs.size()) << "a worker did not finish";
    return outcomes;
}

// Whether a run ended as the checks below want it: a file old or new, the
// road going on where the save is confirmed later, else the kept file as it
// was and the user told (or the program killed and its leftovers swept).
bool AsTheRoadLeavesIt(const Outcome& o, bool confirmedLater) {
    if (!o.Injected || !o.OldOrNew) return false;
    if (confirmedLater) return o.Status == 0 && o.KeptAsNew && o.Extra.empty();
    if (!o.KeptAsItWas) return false;
    if (o.What.find("signal=KILL") != std::string::npos) return o.Status == 128 + SIGKILL && o.StaleRemoved;
    return o.Told && o.Status == 0 && o.Extra.empty();
}

// Records the scene's saves, then runs it once for every call of them and
// every way of failing, a few runs at a time. Returns the number of runs.
int InjectIntoEverySaveCall(const SaveScene& scene) {
    std::vector<SaveCall> calls;
    {
        Wrapped wrapper;
        TmuxSession s(wrapper.Script());
        std::string log = wrapper.Dir / "log";
        EXPECT_EQ(RunScene(scene, "", s, log).Status, 0) << s.Screen();
        EXPECT_EQ(s.ReadFile(scene.File), scene.New(s));
        if (!scene.Kept.empty() && !scene.ConfirmedLater.empty()) {
            EXPECT_EQ(s.ReadFile(scene.Kept), scene.KeptNewBytes);
        }
        calls = SaveCallsIn(ReadWhole(log), FolderOf(s, scene), scene.Saves);
        EXPECT_GE(calls.size(), 8u * static_cast<size_t>(scene.Saves))
            << "the saves were not found in\n" << ReadWhole(log);
    }
    std::vector<std::pair<SaveCall, std::string>> runs;
    std::set<std::string> confirmedLater;
    // Each call fails once, with ENOSPC where it may take disk space and EIO
    // elsewhere (the unit tests fail every call with both), and is killed at
    // once.
    for (const SaveCall& call : calls) {
        bool takesSpace = call.Name == "openat" || call.Name == "pwrite64" ||
                          call.Name.starts_with("rename") || call.Name == "linkat";
        runs.push_back({call, takesSpace ? "error=ENOSPC" : "error=EIO"});
        runs.push_back({call, "signal=KILL"});
        if (call.OfDirectory && std::ranges::count(scene.ConfirmedLater, call.Save))
            confirmedLater.insert(InjectArgument(call, runs[runs.size() - 2].second));
    }
    std::vector<Outcome> outcomes = RunInWorkers(scene, runs);
    // A call is named by its ordinal among the program's calls of that name,
    // and how many come before the saves can vary with the timing of keys
    // and looks at the files; a run whose fault landed elsewhere is made once
    // more, so that only an outcome that repeats counts.
    std::map<std::string, std::pair<SaveCall, std::string>> runOf;
    for (const auto& run : runs) runOf.emplace(InjectArgument(run.first, run.second), run);
    for (Outcome& o : outcomes)
        if (!AsTheRoadLeavesIt(o, confirmedLater.contains(o.What)) && runOf.contains(o.What))
            o = RunInjected(scene, runOf.at(o.What).first, runOf.at(o.What).second);
    size_t confirmed = 0;
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.What);
        bool killed = o.What.find("signal=KILL") != std::string::npos;
        EXPECT_TRUE(o.Injected) << "the fault never happened";
        EXPECT_TRUE(o.OldOrNew) << scene.File << " is neither old nor new";
        if (confirmedLater.contains(o.What)) {
            EXPECT_EQ(o.Status, 0) << "the road goes on";
            EXPECT_TRUE(o.KeptAsNew) << scene.Kept << " is not as the road leaves it";
            EXPECT_TRUE(o.Extra.empty()) << o.Extra.front() << " is left";
            ++confirmed;
            continue;
        }
        EXPECT_TRUE(o.KeptAsItWas) << scene.Kept << " was changed";
        if (killed) {
            EXPECT_EQ(o.Status, 128 + SIGKILL);
            EXPECT_TRUE(o.StaleRemoved) << "the next start would leave " << o.Extra.front();
        } else {
            EXPECT_TRUE(o.Told) << "no box told that the save failed or was not confirmed";
            EXPECT_EQ(o.Status, 0) << "the program goes on after a save that failed";
            EXPECT_TRUE(o.Extra.empty()) << o.Extra.front() << " is left";
        }
    }
    EXPECT_EQ(confirmed, confirmedLater.size());
    return static_cast<int>(runs.size());
}

std::string GamesBytes(const std::vector<GameRecord>& games) {
    std::string s;
    for (const auto& g : games) s += RecordBytes(g);
    return s;
}
} // namespace

// Modify writes the list at once; Esc writes it again only when the first
// save failed.
TEST(SaveFaults, TheGameListIsOldOrNewWhateverCallOfItsSavesFails) {
    GameRecord quest = MakeGame("Quest", ".", "SAVE.DAT", "QUEST.MDL");
    GameRecord other = MakeGame("Other", "C:", "OTHER.DAT", "OTHER.MDL");
    SaveScene scene;
    scene.File = "GAMEDAT.TSL";
    scene.Old = GamesBytes({quest, other});
    scene.Prepare = [&](const TmuxSession& s) {
        s.WriteFile("GAMEDAT.TSL", scene.Old);
        s.WriteFile("SAVE.DAT", "save");
        s.WriteFile("QUEST.MDL", RecordBytes(std::vector<VariableRecord>{Var("Hp", 0, SignedWord)}));
    };
    // The picker names the saved game file's directory by its whole DOS path.
    scene.New = [&](const TmuxSession& s) {
        GameRecord renamed = quest;
        renamed.GameName.Set("Renamed");
        std::string dos;
        EXPECT_EQ(HostToDosPath(s.Directory(), dos), DosOk);
        renamed.SaveDirectory.Set(dos);
        return GamesBytes({renamed, other});
    };
    scene.Steps = {{"m", false, "Add/Edit Game Data"},
                   {"Renamed", true, ""},
                   {"Enter", false, "quest.mdl"}, // the chooser starts on the game's module
                   {"Enter", false, "Choose a SAVED GAME FILE"},
                   // The help window comes back only after the save (and
                   // its box, if it failed): the new name shows at once in
                   // the dialog, and an Esc sent then would close the box.
                   {"Enter", false, "Games Screen Help Window"},
                   {"Escape", false, ""}};
    scene.Saves = 1;
    int runs = InjectIntoEverySaveCall(scene);
    std::printf("[ faults   ] GAMEDAT.TSL: %d runs, each with one injected fault\n", runs);
}

// M in the tools makes a variable and writes the module at once.
TEST(SaveFaults, TheModuleIsOldOrNewWhateverCallOfItsSaveFails) {
    const std::vector<VariableRecord> before = {Var("Hp", 4, SignedWord)};
    SaveScene scene;
    scene.File = "QUEST.MDL";
    scene.Old = RecordBytes(before);
    scene.New = [&](const TmuxSession&) {
        // At the cursor, which starts on the variable that was highlighted.
        return RecordBytes(std::vector<VariableRecord>{Var("Hp", 4, SignedWord), Var("Gold", 4, UnsignedByte)});
    };
    scene.Prepare = [&](const TmuxSession& s) {
        s.WriteFile("GAMEDAT.TSL", RecordBytes(MakeGame("Quest", ".", "SAVE.DAT", "QUEST.MDL")));
        s.WriteFile("SAVE.DAT", std::string(64, 'x'));
        s.WriteFile("QUEST.MDL", scene.Old);
    };
    scene.Steps = {{"Enter", false, "Module Screen Help Window"},
                   {"t", false, "Tools Help Window"},
                   {"m", false, "Make A New Variable"},
                   {"Gold", true, ""},
                   {"Enter", false, "Enter the OFFSET"},
                   {"Enter", false, "Choose TYPE of variable."},
                   {"Enter", false, "Tools Help Window"},
                   {"Escape", false, "Module Screen Help Window"},
                   {"Escape", false, "Games Screen Help Window"},
                   {"Escape", false, ""}};
    scene.Saves = 1;
    int runs = InjectIntoEverySaveCall(scene);
    std::printf("[ faults   ] QUEST.MDL: %d runs, each with one injected fault\n", runs);
}

namespace {
// A game whose module has one variable, Gold at offset 0, over this save.
std::function<void(const TmuxSession&)> GoldOver(const std::string& save) {
    return [save](const TmuxSession& s) {
        s.WriteFile("GAMEDAT.TSL", RecordBytes(MakeGame("Quest", ".", "SAVE.DAT", "QUEST.MDL")));
        s.WriteFile("SAVE.DAT", save);
        s.WriteFile("QUEST.MDL", RecordBytes(std::vector<VariableRecord>{Var("Gold", 0, SignedLong)}));
    };
}
} // namespace

// A value changed on the module screen is written in place; a write that
// fails is told in the box, leaves every byte of the file as it was, and the
// program goes on to end cleanly.
TEST(SaveFaults, AFailedValueWriteIsToldAndLeavesTheSavedGameFileAsItWas) {
    const std::string save = std::string(4, '\0') + std::string(60, 'x');
    for (const char* how : {"error=ENOSPC", "error=EIO"}) {
        SCOPED_TRACE(how);
        Wrapped wrapper;
        TmuxSession s(wrapper.Script());
        SaveScene scene;
        scene.Prepare = GoldOver(save);
        // The box stands over the help window until a key closes it.
        scene.Steps = {{"Enter", false, "Module Screen Help Window"},
                       {"Enter", false, "Change Value Help Window"},
                       {"1500", true, ""},
                       {"Enter", false, "Check the value before you go"},
                       {"x", false, "Module Screen Help Window"},
                       {"Escape", false, "Games Screen Help Window"},
                       {"Escape", false, ""}};
        // The first pwrite64 is the in-place write only without a backup.
        scene.Environment = {"TESSALY_NO_BACKUP=1"};
        const SceneRun run = RunScene(scene, "pwrite64:" + std::string(how) + ":when=1", s, wrapper.Dir / "log");
        EXPECT_EQ(run.Status, 0) << s.Screen();
        EXPECT_EQ(s.ReadFile("SAVE.DAT"), save);
    }
}

// The first value changed in a run is backed up first: BACKUPS\\SAVE\\ORIGIN.TXT
// and the copy 00000001.DAT are whole-file saves. Whatever call of them
// fails, the copy is whole or absent, and the value is written only once the
// disk has confirmed the copy: otherwise the user is told and the value is
// not written; a run killed there has not written it either.
TEST(SaveFaults, TheBackupIsWholeOrAbsentAndTheValueWaitsForAConfirmedOne) {
    const std::string save = std::string(4, '\0') + std::string(60, 'x');
    SaveScene scene;
    scene.File = "BACKUPS/SAVE/00000001.DAT";
    scene.Folder = "BACKUPS/SAVE";
    scene.Others = {"ORIGIN.TXT"};
    scene.Old = "";
    scene.New = [&](const TmuxSession&) { return save; };
    scene.Kept = "SAVE.DAT";
    scene.KeptBytes = save;
    // ORIGIN.TXT's folder is the copy's, which the copy's save flushes
    // before the value is written.
    scene.ConfirmedLater = {0};
    scene.KeptNewBytes = std::string("\xdc\x05\0\0", 4) + save.substr(4);
    scene.Prepare = GoldOver(save);
    scene.Steps = {{"Enter", false, "Module Screen Help Window"},
                   {"Enter", false, "Change Value Help Window"},
                   {"1500", true, ""},
                   {"Enter", false, "Module Screen Help Window"},
                   {"Escape", false, "Games Screen Help Window"},
                   {"Escape", false, ""}};
    scene.Saves = 2;
    int runs = InjectIntoEverySaveCall(scene);
    std::printf("[ faults   ] backup: %d runs, each with one injected fault\n", runs);
}

namespace {
// The temporary files of saves in a folder of the run's directory.
std::vector<std::string> TemporaryFilesIn(const TmuxSession& s, const std::string& folder) {
    std::vector<std::string> found;
    const fs::path dir = fs::path(s.Directory()) / folder;
    if (!fs::is_directory(dir)) return found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename();
        if (name.starts_with(".tessaly-") && name.ends_with(".tmp")) found.push_back(name);
    }
    return found;
}

// The process id a temporary file's name carries: .tessaly-PID-N.tmp.
pid_t WriterOf(const std::string& temporaryName) {
    return static_cast<pid_t>(std::stol(temporaryName.substr(std::strlen(".tessaly-"))));
}
} // namespace

// A signal that ends the program while the backup's file is being written
// (each flush held up by strace, so that the signal comes in the middle)
// takes the temporary file with it: nothing is left for a later start to
// sweep, and the saved game file is as it was.
TEST(SaveFaults, ASignalDuringTheBackupLeavesNoTemporaryFile) {
    const std::string save = std::string(4, '\0') + std::string(1 << 20, 'x');
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        Wrapped wrapper;
        TmuxSession s(wrapper.Script());
        GoldOver(save)(s);
        s.Start({"FAULT_LOG=" + std::string(wrapper.Dir / "log"), "FAULT_TRACE=" + std::string(SaveCallNames),
                 "FAULT_INJECT=-e inject=fsync:delay_enter=1500000", "FAULT_PROGRAM=" + std::string(TESSALY_BINARY)});
        ASSERT_TRUE(s.WaitForText("Games Screen Help Window", 20s)) << s.Screen();
        s.Press("Enter");
        ASSERT_TRUE(s.WaitForText("Module Screen Help Window", 20s)) << s.Screen();
        s.Press("Enter");
        ASSERT_TRUE(s.WaitForText("Change Value Help Window", 20s)) << s.Screen();
        s.Type("1500");
        s.Press("Enter");
        std::vector<std::string> writing;
        ASSERT_TRUE(s.WaitFor([&] { return !(writing = TemporaryFilesIn(s, "BACKUPS/SAVE")).empty(); }, 20s))
            << s.Screen();
        ASSERT_EQ(kill(WriterOf(writing.front()), signal), 0);
        ASSERT_TRUE(s.WaitForExit(20s).has_value()) << s.Screen();
        EXPECT_TRUE(TemporaryFilesIn(s, "BACKUPS/SAVE").empty()) << TemporaryFilesIn(s, "BACKUPS/SAVE").front();
        EXPECT_TRUE(TemporaryFilesIn(s, ".").empty());
        EXPECT_EQ(s.ReadFile("SAVE.DAT"), save);
    }
}
