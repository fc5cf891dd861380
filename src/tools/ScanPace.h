#pragma once
// How often a long scan of the files (Find, Compare, V) shows the position it
// has reached and tests for a waiting key: once it has read its first full
// block, so that a key pressed before a long scan stops it at once, and then
// about every 50 ms. Between reports the scan runs over memory undisturbed.
#include <chrono>

struct ScanPace {
    std::chrono::steady_clock::time_point LastReport = std::chrono::steady_clock::now();
    bool FirstBlockDone = false;
};

// True when the scan is to report now; the report is then counted as made.
bool ReportDue(ScanPace& pace);
