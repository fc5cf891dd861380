/*
 * Keys come from a queue that the tests fill, and bells are counted rather than sounded. Plain and
 * extended keys are queued in order, and a key pushed as waiting is reported by BackendKeyWaiting
 * while it is at the front. Reading from an empty queue throws KeyQueueExhausted, so a test that
 * runs out of keys ends instead of waiting.
 */
#include <deque>

#include "ui/ConsoleBackend.h"
#include "ui/HeadlessConsole.h"

namespace {
struct QueuedKey {
    KeyEvent Key;
    bool WaitingEarly;
};
struct HeadlessState {
    std::deque<QueuedKey> Queue;
    int Bells = 0;
};
HeadlessState Headless;
} // namespace

void HeadlessReset() { Headless = HeadlessState{}; }
void PushKey(uint8_t c) { Headless.Queue.push_back({{c, 0}, false}); }
void PushScan(uint8_t scan) { Headless.Queue.push_back({{0, scan}, false}); }
void PushText(std::string_view text) {
    for (char c : text) PushKey(static_cast<uint8_t>(c));
}
void PushWaitingKey(uint8_t c, uint8_t scan) { Headless.Queue.push_back({{c, scan}, true}); }
int QueuedKeys() { return static_cast<int>(Headless.Queue.size()); }
int BellCount() { return Headless.Bells; }

void BackendOpen() {}
void BackendClose() {}
void BackendBell() { ++Headless.Bells; }

KeyEvent BackendReadKey() {
    if (Headless.Queue.empty()) throw KeyQueueExhausted();
    KeyEvent key = Headless.Queue.front().Key;
    Headless.Queue.pop_front();
    return key;
}

// Only the front key's flag counts, so a waiting key behind an ordinary one is not reported.
bool BackendKeyWaiting() { return !Headless.Queue.empty() && Headless.Queue.front().WaitingEarly; }
