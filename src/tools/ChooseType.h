#pragma once
// The type chooser: the types as scrolling lists, one group at a time, used
// by the Edit Variable dialog and the tools' Make commands.
#include <optional>
#include <string>

#include "ui/ListCursor.h"

// Returns the chosen type code, or nothing after Esc.
std::optional<int> ChooseType(int x, int y, int rows, int initialCode);

// The chooser's arithmetic, apart from the drawing. The first group holds
// the first 25 types; its entries are numbered 1..25 in the order -4..20;
// the list cursor counts them from 0.
constexpr int TypeEntries = 25;
int TypeEntryOf(int code); // 0 when the code has no entry in the first group
int TypeCodeOf(int entry);
std::string TypeEntryText(int entry); // 27 characters
// The list over rows rows (1..25) with the initial code's entry highlighted
// and in view, in the initial code's group; an unknown code highlights the
// signed byte.
ListCursor OpenTypeChooser(int rows, int initialCode);
// The 0-based row of the position mark beside the list.
int PositionMarkRow(const ListCursor& chooser);

// The groups, in the order Left and Right step through them: the first 25
// types, little-endian numbers, big-endian numbers, decimal and float, bits
// and nibbles, and the texts padded with spaces, filled with zeros and
// counted by a length byte.
constexpr int TypeGroupCount = 8;
int TypeGroupSize(int group);
int TypeGroupCode(int group, int index); // index 0 .. size - 1
int TypeGroupOf(int code);               // the first group for an unknown code
std::string TypeGroupEntryText(int group, int index); // 27 characters

// The open chooser. Invariants: 0 <= Group < TypeGroupCount; List is over
// that group's entries with Shown = min(rows, its size); Typed is the number
// the last digit keys made (0 when the last key was no digit).
struct TypeChooser {
    int Group;
    ListCursor List;
    int Typed;
};
TypeChooser OpenTypeChooserAt(int rows, int initialCode);
int ChosenCode(const TypeChooser& chooser);
// A key other than Enter and Esc: moves in the group, jumps to a group (a
// group's letter, Left, Right) or to an entry typed by its number. False
// when the key means nothing here.
bool MoveTypeChooser(TypeChooser& chooser, int rows, uint8_t character, uint8_t scan);
