/*
 * Checks MD5 digests as lower-case hex, both in one call and fed in pieces through Update and
 * Finish.
 */
#include "engine/core/string/Md5.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{
class Md5Test : public ::testing::Test
{
};
} // namespace

TEST_F(Md5Test, KnownDigests)
{
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Md5::HexOf(""));
    EXPECT_EQ("9e107d9d372bb6826bd81d3542a419d6", Md5::HexOf("The quick brown fox jumps over the lazy dog"));
}

TEST_F(Md5Test, PiecesHashLikeTheWholeAndFinishStartsOver)
{
    Md5 md5;
    md5.Update("The quick brown ");
    md5.Update("");
    md5.Update("fox jumps over the lazy dog");
    auto digest = md5.Finish();
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ("9e107d9d372bb6826bd81d3542a419d6", Md5::ToHex(*digest));
    // Nothing was added since the last Finish, so the digest of empty input shows that Finish
    // cleared the earlier text from the state.
    auto empty = md5.Finish();
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Md5::ToHex(*empty));
}
