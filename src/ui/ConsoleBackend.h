#pragma once
// The contract between the console and whatever shows it. Exactly one
// back-end is linked: the terminal one into the program, the headless one
// into the tests.
#include "ui/Keys.h"

void BackendOpen();
void BackendClose();        // must restore the terminal fully; idempotent
KeyEvent BackendReadKey();  // shows the screen, then waits for a key
KeyEvent BackendReadKeyWithin(int milliseconds); // the same, NoKey when none came in time
bool BackendKeyWaiting();   // never blocks; may show the screen now and then
void BackendBell();
int BackendShownRows();     // 24 on a terminal of exactly 24 rows (and 80 columns or more), else 25
