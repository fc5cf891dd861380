#pragma once
// The program's entry, start-up and shut-down.

// Runs Tessaly in the current directory; returns the exit status.
int RunTessaly();
