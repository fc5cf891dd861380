// The pace of a long scan: when it next shows its position and looks for a
// waiting key.
#include "tools/ScanPace.h"

namespace {
constexpr auto ReportInterval = std::chrono::milliseconds(50);
}

bool ReportDue(ScanPace& pace) {
    const auto now = std::chrono::steady_clock::now();
    if (pace.FirstBlockDone && now - pace.LastReport < ReportInterval) return false;
    pace.FirstBlockDone = true;
    pace.LastReport = now;
    return true;
}
