// A process of its own for the peak memory of V: it opens SAVE.DAT and
// SECOND.DAT of a folder as the split screen does and, unless told to stay
// idle, runs V's new search for unsigned bytes that went up through its
// dialog, the keys given as a user would type them. It prints its peak
// resident size in KiB (the kernel's high-water mark of this process alone)
// and the places kept, or -1 when the search did not run as planned.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "../ScratchFiles.h"
#include "backend/HeadlessConsole.h"
#include "game/VariableTable.h"
#include "tools/ToolCommands.h"
#include "tools/ToolsState.h"
#include "ui/Keys.h"

namespace {
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The unsigned byte the type list offers, then the change list from "from
// x to y" down to "went up".
void TypeTheSearch() {
    PushKey(KeyEnter);
    PushScan(ScanDown);
    PushKey(KeyEnter);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER search|idle\n", argv[0]);
        return 2;
    }
    DosFile save, second;
    OpenSaveAndSecond(argv[1], save, second);
    OpenGame game{GameRecord{}};
    LendSplitFiles(game, save, second, FileSizeInBytes(save));
    long kept = 0;
    if (std::strcmp(argv[2], "search") == 0) {
        VariableTable table;
        ClusterStateRecord cluster;
        ToolsSession session(game, table, cluster, 0);
        TypeTheSearch();
        try {
            ValueChanges(session);
            kept = QueuedKeys() == 0 && game.ValueChanges.RuleDefined ? long(game.ValueChanges.Places.size()) : -1;
        } catch (const KeyQueueExhausted&) {
            kept = -1;
        }
    }
    std::printf("%ld %ld\n", PeakResidentKiB(), kept);
    GiveBackSplitFiles(game);
    CloseFile(save);
    CloseFile(second);
    return 0;
}
