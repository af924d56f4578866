/*
 * Checks that the PNG decoder accepts a well-formed image and refuses broken, foreign or oversized
 * files with a message that begins with the right reason. One texture encoded by the engine is the
 * good image, and the damaged and shortened inputs are cut from its bytes. Other inputs are built
 * by hand, chunk by chunk with valid checksums, so that they fail on their size or content and not
 * on a checksum. Each refused input then goes through both the decoder and the texture loader,
 * which must give the same reason.
 */
#include "engine/render/assets/PngDecoder.h"
#include "engine/render/assets/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace
{
// PNG stores its integers most significant byte first: 8193 (0x2001) becomes 00 00 20 01.
void AppendBigEndian(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The type must point to at least four characters; exactly four are copied, without the
// terminating zero.
void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    // Marked after the length field, because a PNG checksum covers the type and the data but not
    // the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // Bitwise CRC-32 in its reflected form: it starts with all bits set and is inverted once more
    // when written.
    uint32_t crc = 0xffffffffu;
    for (size_t i = start; i < out.size(); ++i)
    {
        crc ^= out[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) != 0 ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    AppendBigEndian(out, crc ^ 0xffffffffu);
}

// A PNG file whose header claims the size (8-bit RGBA), with the given image data chunks.
std::vector<uint8_t> PngWithHeader(uint32_t width, uint32_t height, std::vector<std::vector<uint8_t>> data = {})
{
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // These five bytes complete the 13-byte header: 8 bits per channel, colour type 6 (RGBA), then
    // the standard compression and filter methods and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    AppendChunk(bytes, "IHDR", header);
    for (const auto& chunk : data)
        AppendChunk(bytes, "IDAT", chunk);
    AppendChunk(bytes, "IEND", {});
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

    // The sides are little-endian here: 0x73 0x52 is 0x5273, or 21107.
    std::vector<uint8_t> tga(56, 0); // uncompressed true-colour TGA header claiming 21107x21326
    const uint8_t tgaHeader[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x73, 0x52, 0x4e, 0x53, 32, 8};
    std::memcpy(tga.data(), tgaHeader, sizeof tgaHeader);
    std::vector<uint8_t> damaged = good;
    // The signature takes 8 bytes and the header chunk 25, so the next chunk starts at byte 33 and
    // its data at 41, after length and type. The last 12 bytes are the end chunk, which stays
    // intact.
    for (size_t i = 41; i < damaged.size() - 12; ++i) // inside the image data chunk
        damaged[i] = static_cast<uint8_t>(damaged[i] ^ 0x5a);
    std::vector<uint8_t> cutChunk(good.begin(), good.end() - 12); // no IEND
    // Byte 36 is the lowest byte of that chunk's length, so the chunk now claims at least 255
    // bytes.
    cutChunk[33 + 3] = 0xff;                                      // and a length past the end

    struct Case
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Expected;
    };
    // The oversized headers carry no image data, so their size has to be refused before any data
    // is looked for. 6000x6000 keeps within 8192 per side but has 36000000 pixels, over the cap of
    // 33554432.
    const Case cases[] = {
        {"a 7-byte file that read as an empty image",
         {0x50, 0x36, 0x89, 0x07, 0x4e, 0x89, 0x36},
         "not a readable PNG image (no PNG signature)"},
        {"a TGA file named .png", tga, "not a readable PNG image (no PNG signature)"},
        {"a JPEG file",
         {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0},
         "not a readable PNG image (no PNG signature)"},
        {"nothing", {}, "not a readable PNG image (no PNG signature)"},
        {"the signature alone", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, "the PNG file is cut short"},
        {"the signature and half a chunk",
         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I'},
         "the PNG file is cut short"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 50), "the PNG file is cut short"},
        {"a chunk longer than the file", cutChunk, "the PNG file is cut short"},
        {"damaged image data", damaged, "the PNG chunk at byte 33 is damaged (checksum mismatch)"},
        {"an empty first image data chunk", PngWithHeader(1, 1, {{}}), "the PNG file has an empty image data chunk"},
        {"no pixels", PngWithHeader(0, 5), "not a readable PNG image"},
        {"too wide", PngWithHeader(8193, 1), "the PNG image is 8193x1 pixels; at most 8192 per side and 33554432"},
        {"too many pixels", PngWithHeader(6000, 6000), "the PNG image is 6000x6000 pixels"},
        {"a real image too wide", EncodedTexture(9000, 1), "the PNG image is 9000x1 pixels"},
        {"a header without data", PngWithHeader(64, 64), "the PNG image cannot be decoded"},
        {"image data that is not compressed data", PngWithHeader(2, 2, {{1, 2, 3, 4, 5, 6}}),
         "the PNG image cannot be decoded"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        error.clear();
        EXPECT_FALSE(PngDecoder::Decode(c.Bytes, error));
        // Searching backwards from position 0 can match only at the start, so Expected is a prefix
        // and may leave out the rest of the message.
        EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << error;
        // Textures decode through the same path and refuse the same files.
        error.clear();
        // The message was cleared just before, so a reason left by the decoder cannot satisfy the
        // check on the texture.
        EXPECT_EQ(Texture2D::FromImage(c.Bytes, error), nullptr);
        EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << error;
    }
}
