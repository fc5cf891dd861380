#pragma once
// A record the run keeps from one game to the next: what the tools' next
// cluster of variables offers.
#include <cstdint>
#include <string>

// What the next cluster offers: the last name (with its number marker),
// quantity and distance used, kept from one game to the next. The stride is
// 32 bits wide, so any second offset above the first can be taken.
struct ClusterStateRecord {
    std::string NameTemplate = "Variable ##";
    int Quantity = 2;
    int32_t Stride = 1;
};
