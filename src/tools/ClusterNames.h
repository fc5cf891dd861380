#pragma once
// How the variables of a cluster are named: the number of each variable goes
// in place of the name's number marker.
#include <string>
#include <string_view>

// 1-based position of the marker: the second "#" of the first "##", else the
// first "#"; 0 when the name holds no "#".
int NumberMarkerPosition(std::string_view name);
// Name of variable i (1..q): the marker replaced by i with leading zeros to
// as many digits as q has, cut to 20 characters. Without a marker, the name.
std::string ClusterVariableName(std::string_view name, int i, int q);
