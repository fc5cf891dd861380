#include "games/GameList.h"
#include "ui/ScreenKit.h"

// Placeholder until the games screen is built: Esc leaves.
void GamesScreen() {
    do ReadKeyEvent();
    while (KeyEvent.Char != KeyEsc);
}
