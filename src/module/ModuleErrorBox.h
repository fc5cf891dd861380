#pragma once
// The red message box of the module screen, in its help area.
#include <cstdint>

enum class ModuleMessage {
    // The editor's refusals.
    ListingExists,
    ListingNotWritten, // the listing file could not be written; none was left
    NoVariables,
    InvalidValue,
    VariablesPastEnd, // a definition would reach past the end of the saved game file
    VariablePastEnd,  // a value cannot be changed: the variable reaches past the end
    ModuleNotSaved,   // the module file could not be written; the change is kept in memory
    // Changes of the saved game file that were not made.
    SaveReadOnly,      // it was opened for viewing only
    SaveFileChanged,   // another program replaced or shortened it; it has been read again
    SaveFileGone,      // its name leads to no file any more
    BackupFailed,      // no backup could be made before the first change
    NothingToUndo,
    NothingToRedo,
    UndoRefused,       // the file no longer holds the bytes the change wrote
    RedoRefused,       // the file no longer holds the bytes the undo put back
    NoBackupTooLarge,  // changed, but too large for a backup: said once
    // Why a game cannot be opened.
    ModuleTooLong,
    ModulePartialRecord,
    SaveFileTooLarge,
};

// Shows the message and waits for one key, which does nothing else; the box
// is blanked again. saveFileSize names the last offset in VariablesPastEnd;
// dosError says why in ListingNotWritten, ModuleNotSaved and
// BackupFailed.
void ModuleErrorBox(ModuleMessage message, int32_t saveFileSize = 0, int dosError = 0);
