#pragma once
// The red message box of the tools screen, in the bottom band.
#include "game/WriteStatus.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

// The tools' own refusals and reports; how a change of the saved game file
// ended is told by ShowWriteInBand.
enum class ToolError {
    SameAsPrimary,
    NoMoreDifferences,
    InvalidValue,
    PastEndOfFile,
    TooManyVariables,
    NoMoreMatches,
    OffsetNotHigher,
    // The second file could not be opened (gone, or not readable): the
    // screen is not split, instead of the program stopping.
    SecondFileUnreadable,
    // The module file could not be written (the start-up directory refuses
    // it); the new variables are kept until the game is closed.
    ModuleNotSaved,
    // The module file may only be read: no variable is made.
    ModuleReadOnly,
    // V found more places than it keeps: they are counted and can be
    // stepped through, but not narrowed down.
    TooManyPlaces,
};

// Shows the message (with the session's file size or variable count where it
// names them, and why the module file could not be written) and waits for
// one key, which never acts on the screen underneath; the red frame stays
// until the caller draws over it.
void ShowToolError(ToolError code, const ToolsSession& session, int dosError = 0);
// Shows the message; the command that asked ends refused.
Outcome RefuseToolInput(ToolError code, const ToolsSession& session);
// Tells in the same way how a change of the saved game file ended: nothing
// (and no key waited for) for a write made with its backup.
void ShowWriteInBand(const SaveWrite& write);
// A short notice in the bottom band, in place of the help until the caller
// draws the help again.
void ShowToolNotice(std::initializer_list<std::string_view> lines);
