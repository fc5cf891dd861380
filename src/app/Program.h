#pragma once
// The program's entry, start-up and shut-down.

// Gives every piece of program-wide state its starting value.
void SetStartingValues();

int RunTessaly();
