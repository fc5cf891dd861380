#pragma once
// A module's definitions written out for other programs and people:
//   text    one "OFFSET<tab>TYPE<tab>NAME" line a variable, the type in its
//           words (TypeWords), in table order: diff-friendly, and read
//           back by --import;
//   csv     the same as RFC 4180 rows under "name,offset,type";
//   json    an array of objects: name, offset, type (the code), label,
//           size;
//   hexpat  a pattern-language file placing every variable at its offset;
//   ksy     a Kaitai Struct file with one positioned instance a variable,
//           texts in IBM437.
// A type a format has no counterpart for is written as raw bytes of its
// size with a comment saying what they hold; no variable is ever left out.
#include <string>
#include <string_view>

#include "game/VariableTable.h"

// title: the game's name (UTF-8), for the headers of hexpat and ksy.
std::string ExportModule(const VariableTable& table, std::string_view format, std::string_view title);

// The name a variable takes in a format that needs identifiers: letters,
// digits and "_" (a name of other characters gets "_" for them), never
// starting with a digit, lower case for ksy. taken holds the identifiers
// already given, so that each is unique ("_2", "_3" after a repeat).
std::string HexpatIdentifier(std::string_view utf8Name, std::string& taken);
std::string KsyIdentifier(std::string_view utf8Name, std::string& taken);
