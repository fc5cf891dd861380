#pragma once
// The program's entry, start-up and shut-down.

// Runs Tessaly in the current directory, backing up saved game files before
// their first change when backups is set; returns the exit status.
int RunTessaly(bool backups);
