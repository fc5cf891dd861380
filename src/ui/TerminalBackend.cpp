// Placeholder terminal back-end: replaced by the ncursesw one.
#include <cstdio>

#include "ui/ConsoleBackend.h"

void BackendOpen() {}
void BackendClose() {}
void BackendBell() {}
PcKey BackendReadKey() {
    int c = std::getchar();
    if (c == EOF) return {27, 0};
    return {static_cast<uint8_t>(c), 0};
}
bool BackendKeyWaiting() { return false; }
