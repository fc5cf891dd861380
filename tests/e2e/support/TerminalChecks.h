#pragma once
// What every end-to-end test of the terminal checks once the program has
// left it, however it left: ended, killed by a signal or stopped.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/TmuxSession.h"

inline bool IsRunningFullScreen(const TmuxSession& s) {
    return s.Query("#{alternate_on}") == "1";
}

// The terminal modes tmux keeps for the pane are those of a shell prompt;
// the line settings are compared with those before the program, so the
// program must have ended or the shell recorded them.
inline void ExpectTerminalRestored(const TmuxSession& s) {
    EXPECT_TRUE(s.Cursor().Visible);
    EXPECT_EQ(s.Query("#{alternate_on}"), "0") << "still in the alternate screen";
    EXPECT_EQ(s.Query("#{keypad_cursor_flag}#{keypad_flag}"), "00") << "keypad mode left on";
    EXPECT_EQ(s.Query("#{insert_flag}#{wrap_flag}#{origin_flag}#{mouse_any_flag}"), "0100");
    EXPECT_TRUE(s.TerminalSettingsRestored()) << "stty settings differ from those before the program";
    EXPECT_EQ(s.Output().find("\x1B]"), std::string::npos) << "an OSC sequence (title, palette) was sent";
}
