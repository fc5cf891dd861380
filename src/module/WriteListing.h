#pragma once
// The listing report: NAME.LST for the module NAME.MDL, in the start-up
// directory, a text of the variables' definitions. Never overwritten.
#include <cstdint>
#include <string>

#include "game/OpenGame.h"
#include "game/VariableTable.h"

std::string ListingFileName(const OpenGame& game);
std::string ListingHeaderLine();
std::string ListingLine(const VariableTable& table, int index);
// The whole text: five header lines, then a line per variable, each ended
// by CR LF.
std::string ListingText(const OpenGame& game, const VariableTable& table);

// How writing the listing ended. Only a whole listing is ever left on disk.
enum class ListingStatus : uint8_t {
    Written,
    AlreadyExists, // a file of its name exists: it is never overwritten
    NotWritten,    // it could not be written (DosError says why)
};
struct ListingWrite {
    ListingStatus Status = ListingStatus::Written;
    int DosError = 0;
};
// Writes the listing, or returns why it did not; the caller tells the user.
ListingWrite WriteListing(const OpenGame& game, const VariableTable& table);
