#pragma once
// Putting the terminal back as the program found it, also when a signal ends
// the program: the handler may only use async-signal-safe calls, so the
// terminal's modes and reset strings are prepared while curses runs.

// Before curses starts: remembers the terminal's modes.
void SaveTerminalModes();
// Once curses knows the terminal: composes the strings that show the cursor,
// reset the attributes, leave keypad mode and the alternate screen, and
// blank the screen.
void PrepareRestoreText();
// Catches the signals that end the program (interrupt, termination, hang-up,
// and the crashes) to restore the terminal first; each is then raised again
// with its default action.
void RestoreTerminalOnSignals();
// Gives those signals back their previous handling.
void StopRestoringOnSignals();
// Blanks the normal screen once curses has left the alternate one.
void BlankScreenAfterCurses();
