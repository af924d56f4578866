#pragma once
// Small non-cryptographic hashes: 64-bit FNV-1a over 32-bit values (each sign-extended, the count
// folded in last) and 32-bit xxHash over bytes. Pure; any thread.

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine
{

class Hashes
{
public:
    static constexpr uint64_t FnvOffset = 14695981039346656037ull;
    static constexpr uint64_t FnvPrime = 1099511628211ull;

    // 0 for no values; otherwise FNV-1a over the values, then over their count.
    static uint64_t Fnv1a64(std::span<const int32_t> values);
    static uint32_t Xxh32(const void* data, size_t length, uint32_t seed = 0);
};

} // namespace Engine
