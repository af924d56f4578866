#pragma once
// A set of 128 flags whose bit i stands for the ScriptableEnum value i (the breakable kinds a trigger
// breaks, the agent types a vehicle treats as obstacles). Chunk 0 holds bits 0-63, chunk 1 bits 64-127.
// A plain value; main thread only when shared, because GetSetBitIndices fills a cache on first use.
//
// In scene data a set is written as its two 64-bit chunks, [chunk0, chunk1] (a shorter list leaves the
// rest clear).

#include "engine/serialization/Archive.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BitFlags
{
public:
    BitFlags() = default;
    // isBit false: `value` is a bit index 0..127, and only that bit is set (std::out_of_range naming
    // "value" otherwise). isBit true: `value` is a mask of bits 0-63; -1 sets all 128 bits.
    BitFlags(int64_t value, bool isBit);

    BitFlags(const BitFlags& other) : _chunks(other._chunks) {}
    BitFlags& operator=(const BitFlags& other);

    const std::array<uint64_t, 2>& Chunks() const { return _chunks; }

    // std::out_of_range naming "index" outside 0..127.
    bool HasFlagByIndex(int index) const;
    // Indices of the set bits, ascending. Read-only: the same list is handed out until the set changes.
    const std::vector<int>& GetSetBitIndices() const;

    friend BitFlags operator&(const BitFlags& a, const BitFlags& b);
    friend BitFlags operator|(const BitFlags& a, const BitFlags& b);
    friend bool operator==(const BitFlags& a, const BitFlags& b) { return a._chunks == b._chunks; }
    // Against BitFlags(value, isBit: true): == 0 is the empty set, == -1 all 128 bits, == 5 bits 0 and 2.
    friend bool operator==(const BitFlags& flags, int64_t value) { return flags == BitFlags(value, true); }

    bool Equals(const BitFlags& other) const { return *this == other; }
    int32_t GetHashCode() const;
    // 128 characters of "0" and "1", bit 127 first.
    std::string ToString() const;

    // The set with exactly these chunks (what scene data stores).
    static BitFlags FromChunks(uint64_t chunk0, uint64_t chunk1);

private:
    static constexpr int TotalBits = 128;
    static constexpr int BitsPerChunk = 64;
    static constexpr int ChunkCount = 2;

    static int CountTrailingZeros(uint64_t word);

    std::array<uint64_t, ChunkCount> _chunks{};
    // Filled by the first GetSetBitIndices; never copied, so each value builds its own.
    mutable std::unique_ptr<std::vector<int>> _bufferedIndexes;
};

namespace std
{
template <> struct hash<BitFlags>
{
    size_t operator()(const BitFlags& flags) const noexcept { return std::hash<int32_t>{}(flags.GetHashCode()); }
};
} // namespace std

namespace Engine
{
template <> struct FieldSerializer<BitFlags>
{
    static void Read(const nlohmann::json& j, BitFlags& v, Archive& a, std::string_view f);
    static void Write(nlohmann::json& j, const BitFlags& v, Archive&);
};
} // namespace Engine
