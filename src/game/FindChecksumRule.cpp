#include "game/FindChecksumRule.h"

std::vector<ChecksumRule> FindChecksumRules(const ByteSource&, const ByteSource*, int64_t, const SearchGoOn&)
{
    return {};
}
