#pragma once
// Putting the terminal back as the program found it, also when a signal ends
// or stops the program: the handlers may only use async-signal-safe calls,
// so the terminal's modes and reset strings are prepared while curses runs.

// Before curses starts: remembers the terminal's modes.
void SaveTerminalModes();
// Once curses has set the terminal up: remembers the modes it runs in, and
// composes the strings that show the cursor, reset the attributes, leave
// keypad mode and the alternate screen, blank the screen, and enter keypad
// mode again after a stop.
void PrepareRestoreText();
// Catches every signal whose default action ends the program (interrupt,
// termination, hang-up, the crashes, timers, user signals, broken pipes ...)
// to restore the terminal first, on a stack of its own so that a stack
// overflow is caught too; each is then raised again with its default action.
// A signal the program was started with ignored stays ignored. Ignores
// SIGXFSZ, so that a write beyond the file size limit fails like any other
// write. Takes over Ctrl-Z: the terminal is restored while the program is
// stopped and set up again when it continues (see TakeResume).
void RestoreTerminalOnSignals();
// Gives those signals back their previous handling.
void StopRestoringOnSignals();
// Blanks the normal screen once curses has left the alternate one.
void BlankScreenAfterCurses();
// Whether the program has continued after a stop since the last call: the
// screen must then be drawn whole again.
bool TakeResume();
