#pragma once
// How the keys a terminal sends become the PC keys the console delivers: a
// character code, or 0 and the scan code of an extended key.
//
// Curses decodes the sequences it knows from the terminal description into
// KEY_ codes; the modified keys of xterm-style terminals (Ctrl-PgUp arrives
// as CSI 5;5~) are bound on top of those, because many descriptions lack
// them. Alt arrives as an Esc immediately followed by the key.
#include <string>
#include <string_view>
#include <vector>

#include "ui/ConsoleBackend.h"

// A character the terminal delivered (curses get_wch). Characters beyond
// ASCII become their code of the PC character set when it has one; other
// input never turns into a printable character by accident.
PcKey CharacterKey(char32_t ch);

// A curses KEY_ code.
PcKey FunctionKey(int code);

// What Alt with the key means (an Esc followed at once by the key), or NoKey.
// Alt-PgUp and Alt-PgDn stand in for Ctrl-PgUp and Ctrl-PgDn, which many
// desktop terminals keep for their own tabs.
PcKey AltKey(PcKey key);
// What Ctrl with the extended key means, or NoKey.
PcKey CtrlKey(PcKey key);

// An xterm-style key sequence with a modifier parameter, as CSI 1;5D or
// CSI 6;3~, or NoKey when it is none of the keys the PC knows.
PcKey ModifiedKey(std::string_view sequence);
// Every modified sequence worth binding for the terminal.
std::vector<std::string> ModifiedKeySequences();
