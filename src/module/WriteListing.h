#pragma once
// The listing report: NAME.LST for the module NAME.MDL, in the start-up
// directory, a text of the variables' definitions. Never overwritten.
#include <string>

#include "game/OpenGame.h"
#include "game/VariableTable.h"

std::string ListingFileName(const OpenGame& game);
std::string ListingHeaderLine();
std::string ListingLine(const VariableTable& table, int index);
// The whole text: five header lines, then a line per variable, each ended
// by CR LF.
std::string ListingText(const OpenGame& game, const VariableTable& table);
// Writes the listing and returns true, or says why it cannot (the file
// exists already) and returns false.
bool WriteListing(const OpenGame& game, const VariableTable& table);
