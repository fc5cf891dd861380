#pragma once
// The one small editor every typed text goes through: a field drawn white on
// red, overwrite mode only, ended with Enter or Esc.
#include <cstdint>
#include <string>
#include <string_view>

// The text attribute EditLine saves on entry and restores on exit; some
// dialogs use the same cell for their own colours (it is one cell, not a stack).
extern uint8_t SavedTextAttr;
extern std::string InputText; // initial text of a number field, up to 40 characters
extern int32_t InputNumber;   // a number field's text, converted

void ResetLineEditorState();

// Returns the field without trailing blanks when anything was typed, else
// the empty text (also after Esc). KeyEvent.Char is 13 or 27 on return.
std::string EditLine(int x, int y, int width, std::string_view initial);
void DrawInputField(std::string_view text);
