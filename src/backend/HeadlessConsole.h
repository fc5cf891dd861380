#pragma once
// The headless console of the tests: keys are queued before a screen runs,
// and the cells are read back afterwards (CellAt and friends in Console.h).
// Reading a key from an empty queue throws KeyQueueExhausted, so a test whose
// script ends early fails instead of hanging.
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>

struct KeyQueueExhausted : std::exception {
    const char* what() const noexcept override { return "the test's key queue ran dry"; }
};

void HeadlessReset();                  // empties the queue and the counters
void PushKey(uint8_t c);               // a character key (Enter 13, Esc 27, 'a' ...)
void PushScan(uint8_t scan);           // an extended key
void PushText(std::string_view text);  // one character key per byte
// A key already waiting when the program tests for one (KeyWaiting), as a
// key pressed during a long scan. Ordinary queued keys only arrive once the
// program blocks for a key, so they never stop a scan.
void PushWaitingKey(uint8_t c, uint8_t scan = 0);
// A wait with a time-out (ReadKeyEventWithin) that ends with no key; a wait
// without one passes over it. Meanwhile runs when the wait is reached: what
// another program did while the screen waited.
void PushNoKeyInTime(std::function<void()> meanwhile = {});
// A wait that watches a descriptor (ReadKeyEventWatching) ends at such an
// entry only when it has a clock, when the descriptor has become readable
// (another program's write the kernel told of) or when the rows changed;
// else it passes over it, as an idle wait would sleep on. WakeUps counts the
// watching waits that ended without a key, ShownPictures the waits that
// showed the screen first, since HeadlessReset.
int WakeUps();
int ShownPictures();
int QueuedKeys();
int BellCount();
// The rows the test's terminal shows (ShownRows): 25 after HeadlessReset, or 24.
void HeadlessSetRows(int rows);
// Runs at every wait for a key, before the key is taken: a test's check of
// what the screen shows whenever the user could look at it. Cleared by
// HeadlessReset.
void CheckAtEveryKeyWait(std::function<void()> check);
// The screen row that the terminal shows on its row (1-based), the spare
// row left out on 24 rows (no row is left out while the screen names none).
int ShownScreenRow(int row);
