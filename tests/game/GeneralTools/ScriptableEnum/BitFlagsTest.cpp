/*
 * Checks a set of 128 bits stored as two 64-bit chunks, with bits 0 to 63 in the first and 64 to
 * 127 in the second. The constructor's flag selects whether its number is a bit index or a mask,
 * and most expected sets are built from single indices through the fixture's helper. The tests
 * cover construction, set operations, the cached index list, hashing, and reading and writing
 * scene data, with many cases placed at the chunk border or at all ones.
 */
#include "GeneralTools/ScriptableEnum/BitFlags.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <unordered_set>

namespace
{
class BitFlagsTest : public ::testing::Test
{
protected:
    // Joins single-bit sets with the union operator, so order and repeats do not matter and an
    // empty list gives the empty set.
    static BitFlags Bits(std::initializer_list<int> indices)
    {
        BitFlags flags;
        for (int index : indices)
            flags = flags | BitFlags(index, false);
        return flags;
    }
};
} // namespace

TEST_F(BitFlagsTest, BitIndexConstructorSetsExactlyThatBitAcrossTheChunkBorder)
{
    struct Case
    {
        int index;
        uint64_t chunk0;
        uint64_t chunk1;
    };
    // Index 63 is the top bit of chunk 0 and 64 the lowest of chunk 1, so a shift that did not
    // split at 64 would fail on these neighbours.
    for (Case c : {Case{0, 1, 0}, Case{63, uint64_t{1} << 63, 0}, Case{64, 0, 1}, Case{127, 0, uint64_t{1} << 63}})
    {
        BitFlags flags(c.index, false);
        EXPECT_EQ(c.chunk0, flags.Chunks()[0]) << c.index;
        EXPECT_EQ(c.chunk1, flags.Chunks()[1]) << c.index;
        for (int other : {0, 1, 63, 64, 65, 127})
            EXPECT_EQ(other == c.index, flags.HasFlagByIndex(other)) << c.index << " asked " << other;
    }
    // Bit 64 is the single "1" at position 63 counted from the left.
    std::string text = BitFlags(64, false).ToString();
    // Text runs from bit 127 down to bit 0, so bit i stands at position 127 - i, here 127 - 64 =
    // 63. Finding the same place from both ends proves there is a single 1.
    ASSERT_EQ(128u, text.size());
    EXPECT_EQ(63u, text.find('1'));
    EXPECT_EQ(63u, text.rfind('1'));
    EXPECT_EQ('1', BitFlags(0, false).ToString().back());
}

TEST_F(BitFlagsTest, MaskConstructor)
{
    // Zero as a mask is the empty set, whereas zero as an index would set bit 0.
    EXPECT_EQ(BitFlags(), BitFlags(0, true));
    BitFlags all(-1, true);
    EXPECT_EQ(~uint64_t{0}, all.Chunks()[0]);
    EXPECT_EQ(~uint64_t{0}, all.Chunks()[1]);
    EXPECT_EQ(std::string(128, '1'), all.ToString());
    // Any other negative mask fills only the high bits of chunk 0.
    BitFlags negative(-2, true);
    EXPECT_EQ(~uint64_t{1}, negative.Chunks()[0]);
    EXPECT_EQ(0u, negative.Chunks()[1]);
    EXPECT_EQ(Bits({0, 2}), BitFlags(5, true));
}

TEST_F(BitFlagsTest, IndicesOutsideTheSetAreRejected)
{
    // The last value would become 0, a valid index, if it were cut to 32 bits before the range
    // check.
    for (int64_t bad : {int64_t{-1}, int64_t{128}, int64_t{1} << 40})
        EXPECT_THROW(BitFlags(bad, false), std::out_of_range) << bad;
    BitFlags flags(3, false);
    EXPECT_THROW((void)flags.HasFlagByIndex(-1), std::out_of_range);
    EXPECT_THROW((void)flags.HasFlagByIndex(128), std::out_of_range);
    try
    {
        (void)flags.HasFlagByIndex(200);
        // Without this line the test would pass silently when nothing is thrown.
        ADD_FAILURE() << "index 200 was accepted";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_EQ(0u, std::string(e.what()).rfind("index", 0));
    }
}

TEST_F(BitFlagsTest, SetOperationsAndComparisonsWithIntegers)
{
    BitFlags a = Bits({1, 5, 70});
    BitFlags b = Bits({5, 70, 100});
    EXPECT_EQ(Bits({5, 70}), a & b);
    EXPECT_EQ(Bits({1, 5, 70, 100}), a | b);
    EXPECT_NE(a, b);

    EXPECT_TRUE(BitFlags() == 0);
    EXPECT_TRUE(0 == BitFlags());
    EXPECT_TRUE(BitFlags(-1, true) == -1);
    EXPECT_TRUE(Bits({0, 2}) == 5);
    // The low chunk does equal 5, so only a comparison that also looks at chunk 1 tells these
    // apart.
    EXPECT_TRUE(Bits({0, 2, 64}) != 5);
    // -1 as an int means all 128 bits, not just the low 64.
    EXPECT_FALSE(BitFlags::FromChunks(~uint64_t{0}, 0) == -1);
}

TEST_F(BitFlagsTest, SetBitIndicesAscendAndCannotBeChangedThroughTheCache)
{
    BitFlags flags = Bits({3, 70, 0});
    const std::vector<int>& first = flags.GetSetBitIndices();
    EXPECT_EQ((std::vector<int>{0, 3, 70}), first);
    // The same address on a second call shows that the list is built once and kept.
    EXPECT_EQ(&first, &flags.GetSetBitIndices());

    // A copy builds its own list, and a reassigned set forgets the old one.
    BitFlags copy = flags;
    EXPECT_NE(&first, &copy.GetSetBitIndices());
    // The copy already has a list for its old bits, so assignment must drop it or the next call
    // would return 0, 3, 70.
    copy = Bits({127});
    EXPECT_EQ((std::vector<int>{127}), copy.GetSetBitIndices());
    EXPECT_EQ((std::vector<int>{0, 3, 70}), flags.GetSetBitIndices());
    EXPECT_TRUE(BitFlags().GetSetBitIndices().empty());
    EXPECT_EQ(128u, BitFlags(-1, true).GetSetBitIndices().size());
}

TEST_F(BitFlagsTest, HashFoldsEachChunkIntoTheStoredFormula)
{
    // The cases fit 16337 + 31 * fold of chunk 0 + fold of chunk 1, where a fold is the XOR of a
    // chunk's two 32-bit halves. Mask 5 adds 31 * 5 = 155, and bit 64 adds 1.
    EXPECT_EQ(16337, BitFlags().GetHashCode());
    EXPECT_EQ(16337 + 31 * 5, BitFlags(5, true).GetHashCode());
    EXPECT_EQ(16337 + 1, BitFlags(64, false).GetHashCode());
    // Both 32-bit halves of a chunk are folded together: bit 32 hashes like bit 0.
    EXPECT_EQ(BitFlags(0, false).GetHashCode(), BitFlags(32, false).GetHashCode());
    // All ones folds to 0 in each chunk.
    EXPECT_EQ(16337, BitFlags(-1, true).GetHashCode());
    // Wrapping arithmetic: 31 * 0xFFFFFFFF overflows 32 bits.
    EXPECT_EQ(static_cast<int32_t>(16337u + 31u * 0xFFFFFFFFu), BitFlags(0xFFFFFFFFll, true).GetHashCode());

    std::unordered_set<BitFlags> set{Bits({1, 2}), Bits({1, 2}), Bits({3})};
    EXPECT_EQ(2u, set.size());
}

TEST_F(BitFlagsTest, SceneDataReadsTheTwoChunks)
{
    Engine::SerializationContext context;
    context.File = "test";
    // One Serialize method serves both directions; the archive's mode decides whether the field is
    // read or written.
    struct Holder
    {
        BitFlags Flags;
        void Serialize(Engine::Archive& a) { a.Field("_typesToBreak", Flags); }
    };

    auto read = [&](const std::string& text)
    {
        nlohmann::json node = nlohmann::json::parse(text);
        Engine::JsonArchive archive(Engine::Archive::Mode::Read, node, context);
        Holder holder;
        holder.Serialize(archive);
        return holder.Flags;
    };
    // The first number is chunk 0 and the second chunk 1: 5 gives bits 0 and 2, and 1 gives bit
    // 64. A missing second number counts as zero, and a missing field leaves the set empty.
    EXPECT_EQ(Bits({0, 2, 64}), read(R"({"_typesToBreak": [5, 1]})"));
    EXPECT_EQ(BitFlags(-1, true), read(R"({"_typesToBreak": [18446744073709551615, 18446744073709551615]})"));
    EXPECT_EQ(Bits({3}), read(R"({"_typesToBreak": [8]})"));
    EXPECT_EQ(BitFlags(), read(R"({})"));
    for (const char* bad : {R"({"_typesToBreak": [-1]})", R"({"_typesToBreak": [1, 2, 3]})", R"({"_typesToBreak": 5})",
                            R"({"_typesToBreak": [1.5]})"})
        EXPECT_THROW(read(bad), Engine::SerializationError) << bad;

    // Bit 127 makes chunk 1 equal to 2^63, too large for a signed 64-bit number, so the round trip
    // works only if chunks are written and read as unsigned.
    Holder holder{Bits({1, 127})};
    nlohmann::json written = nlohmann::json::object();
    Engine::JsonArchive writer(Engine::Archive::Mode::Write, written, context);
    holder.Serialize(writer);
    EXPECT_EQ(Bits({1, 127}), read(written.dump()));
}
