// The type M offers at the cursor: the one a search found there, else an
// unsigned byte.
#include "tools/OfferedType.h"

#include <algorithm>
#include <optional>

#include "game/ValueCodec.h"

namespace {
// The kept place of V whose value covers offset, if any.
std::optional<int32_t> KeptPlaceHolding(const ValueChangesRecord& record, int32_t offset) {
    if (!record.RuleDefined || !record.PlacesKept) return std::nullopt;
    const auto after = std::upper_bound(record.Places.begin(), record.Places.end(), offset);
    if (after == record.Places.begin()) return std::nullopt;
    const int32_t place = *(after - 1);
    if (int64_t(offset) - place >= TypeSize(record.Rule.Type)) return std::nullopt;
    return place;
}
} // namespace

OfferedVariable OfferedVariableAt(const OpenGame& game, int32_t offset) {
    const OfferedTypeRecord& offer = game.OfferedType;
    if (offer.At >= 0 && offset >= offer.At && int64_t(offset) - offer.At < offer.Span) return {offer.At, offer.Type};
    if (const std::optional<int32_t> place = KeptPlaceHolding(game.ValueChanges, offset))
        return {*place, game.ValueChanges.Rule.Type};
    return {offset, UnsignedByte};
}

void OfferTypeAt(OpenGame& game, int32_t offset, int type, int32_t span) {
    game.OfferedType.At = offset;
    game.OfferedType.Type = static_cast<int8_t>(type);
    game.OfferedType.Span = std::max(span, 1);
}

int NumericTypeOfSize(int bytes) {
    if (bytes <= 1) return UnsignedByte;
    return bytes == 2 ? UnsignedWord : SignedLong;
}
