// The headless back-end: keys from a queue that the tests fill and a
// terminal of the rows a test asks for, for runs that never open a terminal.
#include <poll.h>

#include <deque>
#include <functional>
#include <utility>

#include "ui/Console.h"
#include "ui/ConsoleBackend.h"
#include "backend/HeadlessConsole.h"

namespace {
// NothingInTime stands for a wait with a time-out that ran out: the entry
// carries no key, and Meanwhile (when set) is what happened during the wait.
struct QueuedKey {
    KeyEvent Key;
    bool WaitingEarly;
    bool NothingInTime = false;
    std::function<void()> Meanwhile = {};
};
struct HeadlessState {
    std::deque<QueuedKey> Queue;
    int Bells = 0;
    int Rows = ScreenRows; // the rows the test's terminal shows
    std::function<void()> Check;
    int WakeUps = 0;
    int Pictures = 0;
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
void PushNoKeyInTime(std::function<void()> meanwhile) {
    Headless.Queue.push_back({NoKey, false, true, std::move(meanwhile)});
}
int WakeUps() { return Headless.WakeUps; }
int ShownPictures() { return Headless.Pictures; }
int QueuedKeys() { return static_cast<int>(Headless.Queue.size()); }
int BellCount() { return Headless.Bells; }
void HeadlessSetRows(int rows) { Headless.Rows = rows; }
void CheckAtEveryKeyWait(std::function<void()> check) { Headless.Check = std::move(check); }

int ShownScreenRow(int row) {
    if (Headless.Rows >= ScreenRows) return row;
    for (int y = 1; y <= ScreenRows; ++y)
        if (ShownRowOf(y, SpareRow()) == row) return y;
    return 0;
}

int BackendShownRows() { return Headless.Rows; }

void BackendOpen() {}
void BackendClose() {}
void BackendBell() { ++Headless.Bells; }

namespace {
QueuedKey PopQueued() {
    if (Headless.Check) Headless.Check();
    if (Headless.Queue.empty()) throw KeyQueueExhausted();
    QueuedKey queued = std::move(Headless.Queue.front());
    Headless.Queue.pop_front();
    if (queued.Meanwhile) queued.Meanwhile();
    return queued;
}
} // namespace

namespace {
bool Readable(int fd) {
    if (fd < 0) return false;
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN);
}
} // namespace

// A wait without a time-out never runs out: it passes over such entries.
KeyEvent BackendReadKey() {
    ++Headless.Pictures;
    for (;;) {
        const QueuedKey queued = PopQueued();
        if (!queued.NothingInTime) return queued.Key;
    }
}

KeyEvent BackendReadKeyWithin(int) {
    ++Headless.Pictures;
    return PopQueued().Key;
}

KeyEvent BackendReadKeyWatching(int watch, int milliseconds, bool show) {
    if (show) ++Headless.Pictures;
    const int rows = Headless.Rows;
    for (;;) {
        const QueuedKey queued = PopQueued();
        if (!queued.NothingInTime) return queued.Key;
        if (milliseconds >= 0 || Readable(watch) || Headless.Rows != rows) {
            ++Headless.WakeUps;
            return NoKey;
        }
    }
}

bool BackendKeyWaiting() { return !Headless.Queue.empty() && Headless.Queue.front().WaitingEarly; }
