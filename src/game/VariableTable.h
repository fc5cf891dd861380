#pragma once
// The open game's module: its variable records and their current values.
// The table lives while the module screen is open; the module file is
// rewritten whole after every change of a definition.
#include <cstdint>
#include <string>
#include <string_view>

#include "fs/FixedText.h"
#include "game/OpenGame.h"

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
struct VariableTable {
    VariableRecord Records[TableSlots]{};
    ValueText ValueTexts[TableSlots]{};
    int VariableCount = 0;
};

// Offset >= 0, a valid type, and Offset + TypeSize - 1 < saveFileSize. Only
// such a variable's value is read, shown and changed.
bool LiesInsideSaveFile(const VariableRecord& record, int32_t saveFileSize);

// Why a variable's definition cannot be accepted, checked as far as it is
// known: the offset alone (bytes 1: the first byte must lie inside the file)
// or the offset with its type's size.
enum class DefinitionCheck {
    Fits,
    NegativeOffset,  // refused as an invalid value
    PastEndOfFile,   // some byte would lie past the end of the saved game file
};
DefinitionCheck CheckDefinition(int64_t offset, int bytes, int32_t saveFileSize);

// The width of a field that takes an offset: 7, or as many digits as the
// last offset of a larger file has, so that every offset can be typed.
int OffsetFieldWidth(int32_t saveFileSize);

// The value text of the variable's bytes in the saved game file. Bytes past
// the end of the file are not read: they count as 0 in a number, and end a
// text. Empty for an invalid type or a negative offset.
std::string ReadValueText(OpenGame& game, const VariableRecord& record);
// Variable i's value text read afresh (empty when it reaches past the end
// of the file).
void ReadValueOf(VariableTable& table, OpenGame& game, int i);

// A module file that would lose records at the next save is not loaded.
enum ModuleFileCheck {
    ModuleFileSound,
    ModuleFileTooLong,       // more than MaxVariables records
    ModuleFilePartialRecord, // its length is not a multiple of 26
};
// Fills the table from the game's module file and reads every value; a
// missing file is an empty module. A damaged file leaves the table empty.
// One that may only be read is loaded all the same (ModuleReadOnly).
ModuleFileCheck LoadModule(VariableTable& table, OpenGame& game);
// The module file at a DOS path, for the commands that draw nothing: 0, or
// the DOS code of why it could not be opened or read (one that may only be
// read is read all the same); check says whether it was sound, the table
// then holding its records. Values are not read (RereadValues does).
int ReadModuleFileAt(VariableTable& table, std::string_view dosPath, ModuleFileCheck& check);
// Writes the module file whole (or erases it when the table is empty).
// Returns 0, or the DOS code of why it could not be done, the old file then
// standing as it was: the start-up directory may refuse it.
int SaveModule(const VariableTable& table, const OpenGame& game);

// What a change of the table did: the index the record has afterwards, and
// whether the module file followed (0, or the DOS code of a save that
// failed; the table keeps the change until the game is closed).
struct TableChange {
    int Index;
    int SaveError;
};
// These keep the table sorted and the module file in step with it.
TableChange AppendVariable(VariableTable& table, OpenGame& game, const VariableRecord& record);
TableChange ReplaceVariable(VariableTable& table, OpenGame& game, int index, const VariableRecord& record);
TableChange DeleteVariable(VariableTable& table, OpenGame& game, int index);
// Sorts the table by offset; returns where the record at index went.
int SortVariables(VariableTable& table, int index);
// The stable sort by Offset over plain arrays; current follows its record.
void SortByOffset(VariableRecord* records, ValueText* values, int count, int& current);

// A value the user typed for variable index (checked, and lying inside the
// file): its bytes go into the saved game file, and once they are written
// the list keeps the text as typed ("007", "$FF") until the next load. A
// write that was refused leaves the text as it was.
SaveWrite WriteValue(VariableTable& table, OpenGame& game, int index, std::string_view text);
// After a byte at offset was changed: the values of the variables that hold
// it are read again.
void RefreshValuesAt(VariableTable& table, OpenGame& game, int64_t offset);
// The same for count bytes from offset (an undone write).
void RefreshValuesIn(VariableTable& table, OpenGame& game, int64_t offset, int64_t count);
// The same for every span a write (with its checksums) changed.
void RefreshWrittenValues(VariableTable& table, OpenGame& game, const SaveWrite& write);
// The numeric variables' values by name, for the checksum rules that sum
// them; the table and the game must outlive it.
VariableValue TableValues(VariableTable& table, OpenGame& game);
// The first variable (in the table's order) with a byte among count bytes
// from offset, or -1 when none has.
int FirstVariableIn(const VariableTable& table, int64_t offset, int64_t count);
// After the saved game file changed on disk: every value is read again, as
// loading the module reads it, and every checksum rule checked again.
void RereadValues(VariableTable& table, OpenGame& game);
