#pragma once
// The red message box of the tools screen, in the bottom band.
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

enum ToolError : int {
    SameAsPrimary = 1,
    NoMoreDifferences = 2,
    InvalidValue = 3,
    PastEndOfFile = 4,
    TooManyVariables = 5,
    NoMoreMatches = 6,
    OffsetNotHigher = 7,
    // Changes of the saved game file that were not made (numbered apart, so
    // that other messages can follow 9).
    SaveReadOnly = 20,      // it was opened for viewing only
    SaveFileChanged = 21,   // another program replaced or shortened it; read again
    SaveFileGone = 22,      // its name leads to no file any more
    BackupFailed = 23,      // no backup could be made before the first change
    NothingToUndo = 24,
    NothingToRedo = 25,
    UndoRefused = 26,       // the file no longer holds the bytes the change wrote
    RedoRefused = 27,       // the file no longer holds the bytes the undo put back
    NoBackupTooLarge = 28,  // changed, but too large for a backup: said once
    // The second file could not be opened (gone, or not readable): the
    // screen is not split, instead of the program stopping.
    SecondFileUnreadable = 8,
    // The module file could not be written (the start-up directory refuses
    // it); the new variables are kept until the game is closed.
    ModuleNotSaved = 9,
    // V found more places than it keeps: they are counted and can be
    // stepped through, but not narrowed down.
    TooManyPlaces = 10,
};

// Shows the message (with the session's file size or variable count where it
// names them, and why a file could not be written) and waits for one key,
// which never acts on the screen underneath; the red frame stays until the
// caller draws over it.
void ShowToolError(ToolError code, const ToolsSession& session, int dosError = 0);
// Shows the message; the command that asked ends refused.
Outcome RefuseToolInput(ToolError code, const ToolsSession& session);
// A short notice in the bottom band, in place of the help until the caller
// draws the help again.
void ShowToolNotice(std::initializer_list<std::string_view> lines);
