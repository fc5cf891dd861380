#pragma once
// The program's entry, start-up and shut-down, and two small utilities that
// many screens use.
#include <string>
#include <string_view>

// The directory the program was started in, as "C:\GAMES"; never changed.
extern std::string HomeDirectory;

void SetCursorHidden(bool hidden);
// True when the file can be opened for reading and writing; a read-only file
// counts as missing. Never stops the program.
bool FileExists(std::string_view name);

// Gives every piece of program-wide state its starting value.
void SetStartingValues();

int RunTessaly();
