#pragma once
// What guards a saved game file while Tessaly changes it: how the file
// looked on disk when last seen, and what the run did to it (its backup and
// the journal of its writes).
#include <cstdint>
#include <map>
#include <string>

#include "game/Backups.h"
#include "game/FileStamp.h"
#include "game/WriteJournal.h"

// What one run did to one saved game file. Invariants: BackedUp once a
// backup was made in this run, or the file was too large for one and the
// user was told; Journal holds every write of the run, whichever game
// opened the file. Key names the file among the run's histories.
struct SaveHistoryRecord {
    std::string Key;
    bool BackedUp = false;
    WriteJournal Journal;
};

// The run's histories, one for each saved game file opened, by host path;
// and whether backups are made, and where.
struct RunHistories {
    BackupSettings Backups;
    std::map<std::string, SaveHistoryRecord> Files;
};
