/*
 * Computes the two hashes; Xxh32 hands its bytes straight to the xxHash library.
 */
#include "engine/core/string/Hashes.h"

#include <xxhash.h>

namespace Engine
{

uint64_t Hashes::Fnv1a64(std::span<const int32_t> values)
{
    if (values.empty())
        return 0;
    uint64_t h = FnvOffset;
    // Each step mixes in a whole 64-bit value, so results differ from byte-wise FNV-1a.
    for (int32_t v : values)
        h = (h ^ static_cast<uint64_t>(static_cast<int64_t>(v))) * FnvPrime;
    h = (h ^ static_cast<uint64_t>(static_cast<int64_t>(values.size()))) * FnvPrime;
    return h;
}

uint32_t Hashes::Xxh32(const void* data, size_t length, uint32_t seed)
{
    return XXH32(data, length, seed);
}

} // namespace Engine
