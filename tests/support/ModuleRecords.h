#pragma once
// Variable records and bytes for the module tests, the tools tests and the
// end-to-end tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/VariableTable.h"

inline VariableRecord Var(std::string_view name, int32_t offset, int type) {
    VariableRecord r{};
    r.Name.Set(name);
    r.Offset = offset;
    r.Type = static_cast<int8_t>(type);
    return r;
}

inline std::string RecordBytes(const std::vector<VariableRecord>& records) {
    return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(VariableRecord)};
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}
