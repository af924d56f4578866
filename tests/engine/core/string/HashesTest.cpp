// The FNV-1a hash over 32-bit values (count folded in) and xxHash32 against known results.
#include "engine/core/string/Hashes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Engine::Hashes;

TEST(HashesTest, FnvOverValuesMatchesKnownResults)
{
    EXPECT_EQ(Hashes::Fnv1a64(std::vector<int32_t>{}), 0u);
    EXPECT_EQ(Hashes::Fnv1a64(std::vector<int32_t>{1}), 0x082f2307b4e88e77ull);
    EXPECT_EQ(Hashes::Fnv1a64(std::vector<int32_t>{1, 2, 3}), 0xbe7a577751656c78ull);
    EXPECT_EQ(Hashes::Fnv1a64(std::vector<int32_t>{-1}), 0xf7ca12f84b11ae9dull);
    // The count is part of the hash: a trailing zero changes it.
    EXPECT_NE(Hashes::Fnv1a64(std::vector<int32_t>{1, 0}), Hashes::Fnv1a64(std::vector<int32_t>{1}));
}

TEST(HashesTest, Xxh32MatchesReferenceValues)
{
    EXPECT_EQ(Hashes::Xxh32("", 0), 0x02cc5d05u);
    const std::string abc = "abc";
    EXPECT_EQ(Hashes::Xxh32(abc.data(), abc.size()), 0x32d153ffu);
}
