#pragma once
// The contract between the console and whatever shows it. Exactly one
// back-end is linked: the terminal one into the program, the headless one
// into the tests.
#include "ui/Keys.h"

void BackendOpen();
void BackendClose();        // must restore the terminal fully; idempotent
KeyEvent BackendReadKey();  // shows the screen, then waits for a key
KeyEvent BackendReadKeyWithin(int milliseconds); // the same, NoKey when none came in time
// Waits for a key as the two above do, or for the descriptor watch (when 0
// or more) to become readable, or for milliseconds (-1: as long as it
// takes): the key, or NoKey. A resize that changes the rows shown ends the
// wait too. Without show, the screen is not shown first (it is as it was
// when the last wait ended), only when the terminal asks for it.
KeyEvent BackendReadKeyWatching(int watch, int milliseconds, bool show);
bool BackendKeyWaiting();   // never blocks; may show the screen now and then
void BackendBell();
int BackendShownRows();     // 24 on a terminal of exactly 24 rows (and 80 columns or more), else 25
