/*
 * Encodes small made-up images to JPEG in memory and decodes them again, checking size, colours,
 * row order and the reasons given for refusals. Source pixels come from TwoBands or a plain grey
 * fill, and decoded ones are compared through Near with a tolerance, since JPEG is lossy. Encode
 * and Decode report through an error string that the tests read after a failed call.
 * Texture2D::LoadImage gets the same bytes, once whole and once cut, to show when a texture is
 * replaced.
 */
#include "engine/render/assets/JpegCodec.h"
#include "engine/render/assets/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Engine;

namespace
{
// A 16 x 8 image, bottom rows red and top rows blue, so a flipped or misread image shows.
std::vector<uint8_t> TwoBands(int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            // Row 0 comes first in the buffer and is the bottom one: with a height of 8, rows 0 to
            // 3 are red and 4 to 7 blue.
            const bool bottom = y < height / 2;
            p[0] = bottom ? 230 : 20;
            p[1] = 40;
            p[2] = bottom ? 20 : 220;
            p[3] = 255;
        }
    return pixels;
}

bool Near(const uint8_t* p, int r, int g, int b)
{
    // Colours may drift by 12 per channel, but alpha must be exactly 255: JPEG stores none, so the
    // decoder has to fill it in.
    return std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12 && p[3] == 255;
}
} // namespace

TEST(JpegCodecTest, AnEncodedImageDecodesToItsSizeColoursAndRowOrder)
{
    std::string error;
    const std::vector<uint8_t> jpeg = JpegCodec::Encode(TwoBands(16, 8), 16, 8, TextureFormat::RGBA32, 95, error);
    ASSERT_FALSE(jpeg.empty()) << error;
    EXPECT_TRUE(JpegCodec::IsJpeg(jpeg));
    std::optional<DecodedImage> image = JpegCodec::Decode(jpeg, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width, 16);
    EXPECT_EQ(image->Height, 8);
    ASSERT_EQ(image->Pixels.size(), 16u * 8u * 4u);
    // Rows 1 and 6 lie inside their bands, away from the edge between rows 3 and 4 where
    // compression mixes the colours.
    EXPECT_TRUE(Near(image->Pixels.data() + (1 * 16 + 3) * 4, 230, 40, 20)) << "bottom row first, as textures";
    EXPECT_TRUE(Near(image->Pixels.data() + (6 * 16 + 3) * 4, 20, 40, 220));

    // A texture takes a JPEG file's size and pixels, replacing its own.
    Texture2D texture(2, 2, TextureFormat::RGBA32, true);
    ASSERT_TRUE(texture.LoadImage(jpeg));
    EXPECT_EQ(texture.Width(), 16);
    EXPECT_EQ(texture.Height(), 8);
}

TEST(JpegCodecTest, OneBytePixelsEncodeAsGreyAndFloatPixelsAreRefused)
{
    std::string error;
    std::vector<uint8_t> grey(8 * 4, 128);
    const std::vector<uint8_t> jpeg = JpegCodec::Encode(grey, 8, 4, TextureFormat::R8, 95, error);
    ASSERT_FALSE(jpeg.empty()) << error;
    std::optional<DecodedImage> image = JpegCodec::Decode(jpeg, error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(Near(image->Pixels.data(), 128, 128, 128));

    // 16 bytes for each of the 32 pixels is the right amount for four floats, so only the format
    // can cause the refusal.
    std::vector<uint8_t> floats(8 * 4 * 16, 0);
    EXPECT_TRUE(JpegCodec::Encode(floats, 8, 4, TextureFormat::RGBAFloat, 95, error).empty());
    EXPECT_EQ(error, "JPEG takes 8-bit pixels only");
    // The 32 grey bytes cover 8 x 4, while 8 x 8 needs 64.
    EXPECT_TRUE(JpegCodec::Encode(grey, 8, 8, TextureFormat::R8, 95, error).empty()) << "fewer pixels than 8 x 8";
    EXPECT_EQ(error, "the pixels are fewer than the image's size");
}

TEST(JpegCodecTest, DamagedFilesAreRefusedWithAReason)
{
    std::string error;
    const std::vector<uint8_t> good = JpegCodec::Encode(TwoBands(16, 8), 16, 8, TextureFormat::RGBA32, 95, error);
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> noFrame(good.begin(), good.begin() + 4);
    std::vector<uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> garbledHeader = good;
    // The first six bytes stay, so the data still starts like a JPEG and fails later than the
    // signature check.
    for (size_t i = 6; i < 40; ++i)
        garbledHeader[i] = 0x11;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* errorStart;
    };
    for (const Case& c :
         {Case{"a PNG signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, "not a readable JPEG image"},
          Case{"nothing", {}, "not a readable JPEG image"},
          Case{"the start marker alone", noFrame, "the JPEG file is damaged"},
          Case{"cut in half", cut, "the JPEG file is damaged"},
          Case{"a garbled header", garbledHeader, "the JPEG file is damaged"}})
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a reason left by the one before cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(JpegCodec::Decode(c.bytes, error));
        // rfind from position 0 tests for a prefix; whatever follows it in the message is free to
        // vary.
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    }
    Texture2D texture(2, 2);
    EXPECT_FALSE(texture.LoadImage(cut));
    EXPECT_EQ(texture.Width(), 2) << "a texture keeps its pixels when the file is damaged";
}
