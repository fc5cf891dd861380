#pragma once
// The red message box of the module screen, in its help area.
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "game/WriteStatus.h"

enum class ModuleMessage {
    // The editor's refusals.
    ListingExists,
    ListingNotWritten, // the listing file could not be written; none was left
    NoVariables,
    InvalidValue,
    VariablesPastEnd, // a definition would reach past the end of the saved game file
    VariablePastEnd,  // a value cannot be changed: the variable reaches past the end
    ModuleNotSaved,   // the module file could not be written; the change is kept in memory
    ModuleReadOnly,   // the module file may only be read: no definition is changed
    // Why a game cannot be opened.
    ModuleTooLong,
    ModulePartialRecord,
    SaveFileTooLarge,
};

// Shows the message and waits for one key, which does nothing else; the box
// is blanked again. saveFileSize names the last offset in VariablesPastEnd;
// dosError says why in ListingNotWritten and ModuleNotSaved; name is the
// file ModuleReadOnly names, the listing's path ListingExists names, or the
// range InvalidValue names (none when empty).
void ModuleErrorBox(ModuleMessage message, int32_t saveFileSize = 0, int dosError = 0, std::string_view name = {});
// The lines of the checksum rules file that could not be read (or do not
// fit the saved game file), in the same box; the game opens all the same.
void ModuleRulesBox(const std::string& rulesFileName, const std::vector<std::string>& problems);
// Tells in the same way how a change of the saved game file ended: nothing
// (and no key waited for) for a write made with its backup.
void ModuleWriteBox(const SaveWrite& write);
