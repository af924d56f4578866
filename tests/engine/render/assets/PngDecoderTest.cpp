#include "engine/render/assets/PngDecoder.h"
#include "engine/render/assets/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace
{
// A PNG signature and an IHDR chunk claiming the size; no image data (the caps are checked first).
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(v >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0}) // 8-bit RGBA, no interlace
        bytes.push_back(b);
    bytes.insert(bytes.end(), 4, 0); // CRC, which the decoder does not check
    return bytes;
}

std::vector<uint8_t> EncodedTexture(int width, int height)
{
    Texture2D texture(width, height);
    texture.SetPixel(0, 0, Color::Red());
    return texture.EncodeToPNG();
}
} // namespace

TEST(PngDecoderTest, OnlyWholePngImagesWithinTheCapsDecode)
{
    std::vector<uint8_t> good = EncodedTexture(5, 3);
    std::string error;
    auto image = PngDecoder::Decode(good, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width, 5);
    EXPECT_EQ(image->Height, 3);
    ASSERT_EQ(image->Pixels.size(), 5u * 3u * 4u);
    EXPECT_EQ(image->Pixels[0], 255) << "bottom row first: pixel (0, 0) is the red one";

    std::vector<uint8_t> tga(56, 0); // uncompressed true-colour TGA header claiming 21107x21326
    const uint8_t tgaHeader[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x73, 0x52, 0x4e, 0x53, 32, 8};
    std::memcpy(tga.data(), tgaHeader, sizeof tgaHeader);
    std::vector<uint8_t> damaged = good;
    for (size_t i = 41; i < damaged.size() - 12; ++i) // inside the image data chunk
        damaged[i] = static_cast<uint8_t>(damaged[i] ^ 0x5a);

    struct Case
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Expected;
    };
    const Case cases[] = {
        {"a 7-byte file that read as an empty image", {0x50, 0x36, 0x89, 0x07, 0x4e, 0x89, 0x36},
         "not a readable PNG image (no PNG signature)"},
        {"a TGA file named .png", tga, "not a readable PNG image (no PNG signature)"},
        {"a JPEG file", {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0},
         "not a readable PNG image (no PNG signature)"},
        {"nothing", {}, "not a readable PNG image (no PNG signature)"},
        {"the signature alone", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, "not a readable PNG image"},
        {"no pixels", PngHeader(0, 5), "not a readable PNG image"},
        {"too wide", PngHeader(8193, 1), "the PNG image is 8193x1 pixels; at most 8192 per side and 33554432"},
        {"too many pixels", PngHeader(6000, 6000), "the PNG image is 6000x6000 pixels"},
        {"a real image too wide", EncodedTexture(9000, 1), "the PNG image is 9000x1 pixels"},
        {"a header without data", PngHeader(64, 64), "the PNG image cannot be decoded"},
        {"damaged image data", damaged, "the PNG image cannot be decoded"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 50), "the PNG image cannot be decoded"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        error.clear();
        EXPECT_FALSE(PngDecoder::Decode(c.Bytes, error));
        EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << error;
        // Textures decode through the same path and refuse the same files.
        error.clear();
        EXPECT_EQ(Texture2D::FromImage(c.Bytes, error), nullptr);
        EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << error;
    }
}
