#pragma once
// The tools screen's help window in the bottom band.

void DrawToolsHelp(bool split);
