#pragma once
// The open game's module: its variable records and their current values, and
// the saved game file they describe. The table lives while the module screen
// is open; the module file is rewritten whole after every change.
#include <cstdint>
#include <string>

#include "fs/FileSystem.h"
#include "fs/FixedText.h"

// 26 bytes, the same in memory and in the module file.
struct VariableRecord {
    FixedText<20> Name;
    Le32 Offset;  // in the saved game file
    int8_t Type;  // VariableType code, -4..20 when valid
};
static_assert(sizeof(VariableRecord) == 26);

using ValueText = FixedText<20>;

constexpr int MaxVariables = 1000;
constexpr int TableSlots = MaxVariables + 1;

// Invariants: Records[0 .. VariableCount-1] are the module's variables, after
// any append or replace in ascending order of Offset (equal offsets keep
// their order); ValueTexts[i] is the value of Records[i], or empty when that
// variable does not lie wholly inside the saved game file; the module file
// holds exactly these records.
struct ModuleState {
    VariableRecord Records[TableSlots];
    ValueText ValueTexts[TableSlots];
    int VariableCount;
    int CurrentVariable;
    VariableRecord EditedVariable; // handed to and from the variable dialogs
    bool ModuleChanged;
    DosFile SaveFile;     // open while the module screen is open
    int32_t SaveFileSize; // the smaller of the two sizes while the tools are split
};
extern ModuleState Module;

void ResetModuleState();
// Offset >= 0, a valid type, and Offset + TypeSize - 1 < SaveFileSize. Only
// such a variable's value is read, shown and changed.
bool LiesInsideSaveFile(const VariableRecord& record);

// The open game's files: the module by its bare name in the start-up
// directory, the saved game file by its directory and name.
std::string ModuleFileName();
std::string SaveFilePath();

// A module file that would lose records at the next save is not loaded.
enum ModuleFileCheck {
    ModuleFileSound,
    ModuleFileTooLong,       // more than MaxVariables records
    ModuleFilePartialRecord, // its length is not a multiple of 26
};
// Fills the table from the module file and reads every value; a missing file
// is an empty module. A damaged file leaves the table empty.
ModuleFileCheck LoadModule();
void SaveModule();
void AppendVariable(const VariableRecord& record);
void ReplaceVariable(); // Records[CurrentVariable] := EditedVariable
void DeleteVariable();  // removes Records[CurrentVariable]
void SortVariables();

// The stable sort by Offset over plain arrays; current follows its record.
void SortByOffset(VariableRecord* records, ValueText* values, int count, int& current);

void ModuleScreen();
