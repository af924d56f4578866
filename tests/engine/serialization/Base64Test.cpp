/*
 * Checks Base64 in both directions against fixed vectors, then pins down how Decode treats
 * padding, mixed alphabets, leftover bits and foreign characters. Encode is told the alphabet and
 * whether to pad, while Decode gets just the text and has to accept either form.
 */
#include "engine/serialization/Base64.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Base64Test, EachAlphabetAndPaddingEncodesTheKnownVectors)
{
    struct Case
    {
        std::string Bytes;
        const char* Standard;        // server key credentials
        const char* UrlSafeUnpadded; // session token parts
    };
    // The bytes fb ff split into the 6-bit values 62, 63 and 60, the last filled up with two zero
    // bits. The alphabets differ at 62 and 63, hence "+/8" against "-_8". The row with a leading
    // zero byte passes its length, because a plain literal would end there.
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {"key:", "a2V5Og==", "a2V5Og"},
        {"\xfb\xff", "+/8=", "-_8"},
        {std::string("\0\xfe\xff", 3), "AP7/", "AP7_"},
        {R"({"alg":"none"})", "eyJhbGciOiJub25lIn0=", "eyJhbGciOiJub25lIn0"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Base64::Encode(c.Bytes), c.Standard) << c.Bytes;
        EXPECT_EQ(Base64::Encode(c.Bytes, Base64::Alphabet::UrlSafe, false), c.UrlSafeUnpadded) << c.Bytes;
        EXPECT_EQ(Base64::Decode(c.Standard), c.Bytes) << c.Standard;
        EXPECT_EQ(Base64::Decode(c.UrlSafeUnpadded), c.Bytes) << c.UrlSafeUnpadded;
    }
    EXPECT_EQ(Base64::Encode("\xfb\xff", Base64::Alphabet::UrlSafe), "-_8=");
    EXPECT_EQ(Base64::Encode("fo", Base64::Alphabet::Standard, false), "Zm8");
}

TEST(Base64Test, DecodingStopsAtPaddingAndRefusesOtherCharacters)
{
    EXPECT_EQ(Base64::Decode("-/8"), "\xfb\xff") << "the alphabets may mix";
    EXPECT_EQ(Base64::Decode("Zg==Zm9v"), "f") << "nothing after the padding is read";
    EXPECT_EQ(Base64::Decode("Z"), "") << "bits short of a byte are dropped";
    EXPECT_EQ(Base64::Decode("Zm9v YmFy"), std::nullopt);
    EXPECT_EQ(Base64::Decode("Zm9v.YmFy"), std::nullopt);
    EXPECT_EQ(Base64::Decode("Zm9v\n"), std::nullopt);
}
