#pragma once
// The commands for scripts: they draw nothing and need no terminal. Each
// runs in the current directory (the start-up directory for the games list,
// the modules and the backups) and returns its exit status with what it
// prints on standard output and on standard error.
#include <string>
#include <string_view>
#include <vector>

struct ScriptOutcome {
    int Status = 0;
    std::string Out;
    std::string Err; // one line for each failure, "tessaly: ..."
};

// noBackupValue: the environment's TESSALY_NO_BACKUP (nullptr when unset);
// set and not empty, it turns backups off as --no-backup does.
ScriptOutcome RunScriptCommand(const std::vector<std::string_view>& arguments, const char* noBackupValue);
