#pragma once
// The names of module files: what the user may type, and the free GAMEnnn.MDL
// names a new game is offered.
#include <string>
#include <string_view>

#include "games/GameList.h"

// A module name as the user may type it: letters, digits and the characters
// @ ` ! # $ % & ' ( ) - . ^ _ { } ~; the first dot neither first nor after
// position 9; a dot in a name longer than 8.
bool ValidModuleName(std::string_view name);
// The name with its extension made ".MDL" (the name must be valid).
std::string WithModuleExtension(std::string_view name);
// True for NAME.MDL with a valid name of 1 to 8 characters: the only module
// names that are opened, so a stored name can never reach another directory
// or another kind of file.
bool IsBareModuleName(std::string_view name);
// The first of GAME001.MDL .. GAME255.MDL that no file in the current
// directory has (read-only included) and no game in the list uses; empty
// when all are taken.
std::string FreeModuleName(const GameListState& games);
