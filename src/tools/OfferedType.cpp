// The type M offers at the cursor: the one a search found there, else an
// unsigned byte.
#include "tools/OfferedType.h"

#include "game/ValueCodec.h"

int OfferedTypeAt(const OpenGame& game, int32_t offset) {
    return game.OfferedType.At == offset ? int(game.OfferedType.Type) : int(UnsignedByte);
}

void OfferTypeAt(OpenGame& game, int32_t offset, int type) {
    game.OfferedType.At = offset;
    game.OfferedType.Type = static_cast<int8_t>(type);
}

int NumericTypeOfSize(int bytes) {
    if (bytes <= 1) return UnsignedByte;
    return bytes == 2 ? UnsignedWord : SignedLong;
}
