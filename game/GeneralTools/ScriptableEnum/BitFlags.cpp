/*
 * Implements a 128-bit set on two 64-bit words, with bit i in word i / 64 at position i % 64.
 * Combining, hashing, text and scene data all work from the words, while the list of set indices
 * is derived from them on demand and cached. Code that changes _chunks on an existing value must
 * also reset that cache, as assignment does, or GetSetBitIndices returns the old bits.
 */
#include "GeneralTools/ScriptableEnum/BitFlags.h"

#include <bit>
#include <stdexcept>

BitFlags::BitFlags(int64_t value, bool isBit)
{
    if (!isBit)
    {
        if (value < 0 || value >= TotalBits)
            throw std::out_of_range("value: bit index " + std::to_string(value) + " is outside 0..127");
        // Index 70 becomes bit 6 of chunk 1. The 64-bit literal is needed because a plain int
        // cannot be shifted by 32 or more.
        _chunks[static_cast<size_t>(value / BitsPerChunk)] = uint64_t{1} << (value % BitsPerChunk);
        return;
    }
    // Only -1 reaches the upper chunk: 5 sets bits 0 and 2, while -2 sets bits 1 to 63 and leaves
    // 64 to 127 clear.
    if (value == -1)
        _chunks = {~uint64_t{0}, ~uint64_t{0}};
    else
        _chunks[0] = static_cast<uint64_t>(value);
}

BitFlags& BitFlags::operator=(const BitFlags& other)
{
    // Self-assignment keeps the cached list, so a reference from GetSetBitIndices stays valid;
    // assigning another object frees it even when the bits are equal.
    if (this != &other)
    {
        _chunks = other._chunks;
        _bufferedIndexes.reset();
    }
    return *this;
}

BitFlags BitFlags::FromChunks(uint64_t chunk0, uint64_t chunk1)
{
    BitFlags flags;
    flags._chunks = {chunk0, chunk1};
    return flags;
}

bool BitFlags::HasFlagByIndex(int index) const
{
    if (index < 0 || index >= TotalBits)
        throw std::out_of_range("index: bit index " + std::to_string(index) + " is outside 0..127");
    return ((_chunks[static_cast<size_t>(index / BitsPerChunk)] >> (index % BitsPerChunk)) & 1u) != 0;
}

const std::vector<int>& BitFlags::GetSetBitIndices() const
{
    if (_bufferedIndexes)
        return *_bufferedIndexes;
    auto indices = std::make_unique<std::vector<int>>();
    for (int chunk = 0; chunk < ChunkCount; ++chunk)
    {
        uint64_t word = _chunks[static_cast<size_t>(chunk)];
        while (word != 0)
        {
            int index = CountTrailingZeros(word);
            indices->push_back(index + chunk * BitsPerChunk);
            // Clears the lowest set bit, so the loop runs once per set bit: 1100 & 1011 leaves
            // 1000.
            word &= word - 1;
        }
    }
    _bufferedIndexes = std::move(indices);
    return *_bufferedIndexes;
}

int BitFlags::CountTrailingZeros(uint64_t word)
{
    // Expects a non-zero word; zero would give 64, which is no position within the word.
    return std::countr_zero(word);
}

BitFlags operator&(const BitFlags& a, const BitFlags& b)
{
    return BitFlags::FromChunks(a._chunks[0] & b._chunks[0], a._chunks[1] & b._chunks[1]);
}

BitFlags operator|(const BitFlags& a, const BitFlags& b)
{
    return BitFlags::FromChunks(a._chunks[0] | b._chunks[0], a._chunks[1] | b._chunks[1]);
}

int32_t BitFlags::GetHashCode() const
{
    // Folding XORs the two halves of a word, so bits 0 and 32 hash alike and equality must tell
    // them apart. The empty set gives 17 * 31 * 31 = 16337.
    auto fold = [](uint64_t word) { return static_cast<uint32_t>(word) ^ static_cast<uint32_t>(word >> 32); };
    // Unsigned arithmetic wraps the way the stored hashes expect.
    uint32_t hash = 17u;
    hash = hash * 31u + fold(_chunks[0]);
    hash = hash * 31u + fold(_chunks[1]);
    return static_cast<int32_t>(hash);
}

std::string BitFlags::ToString() const
{
    std::string text(TotalBits, '0');
    // Bit 0 goes to the last character, so a set of bits 0 and 2 ends in 101.
    for (int bit = 0; bit < TotalBits; ++bit)
        if (HasFlagByIndex(bit))
            text[static_cast<size_t>(TotalBits - 1 - bit)] = '1';
    return text;
}

namespace Engine
{

void FieldSerializer<BitFlags>::Read(const nlohmann::json& j, BitFlags& v, Archive& a, std::string_view f)
{
    // The size limit keeps the loop within the two-element array; [5] reads as bits 0 and 2 with
    // chunk 1 clear.
    if (!j.is_array() || j.size() > 2)
        a.Fail(f, "expected a list of up to two 64-bit chunks [bits 0-63, bits 64-127]");
    uint64_t chunks[2] = {0, 0};
    for (size_t i = 0; i < j.size(); ++i)
    {
        const nlohmann::json& word = j[i];
        // Parsed text stores non-negative numbers as unsigned, but JSON built in code from a
        // signed integer stays signed; the second branch accepts that form. Values such as -1 or
        // 1.5 fail.
        if (word.is_number_unsigned())
            chunks[i] = word.get<uint64_t>();
        else if (word.is_number_integer() && word.get<int64_t>() >= 0)
            chunks[i] = static_cast<uint64_t>(word.get<int64_t>());
        else
            a.Fail(f, "chunk " + std::to_string(i) + " is not a whole number from 0 to 18446744073709551615");
    }
    v = BitFlags::FromChunks(chunks[0], chunks[1]);
}

void FieldSerializer<BitFlags>::Write(nlohmann::json& j, const BitFlags& v, Archive&)
{
    j = nlohmann::json::array({v.Chunks()[0], v.Chunks()[1]});
}

} // namespace Engine
