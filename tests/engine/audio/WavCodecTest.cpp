/*
 * Checks the WAVE reader and writer from two sides. One test sends samples through Encode and back
 * through Decode; the others give Decode files that WavBuilder lays out by hand, or cut and
 * patched copies of them. Decode returns something that tests as false on failure and leaves the
 * reason in the error string passed in, so the refusal test looks at both. The byte offsets used
 * for cutting and patching depend on the layout that Build writes.
 */
#include "engine/audio/WavCodec.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace
{
// A WAVE file written byte by byte, so the reader is checked against the format, not against our writer.
struct WavBuilder
{
    // The defaults describe a plain mono file of 16-bit integer samples, so a test sets just the
    // fields it is about.
    uint16_t Format = 1;
    uint16_t Channels = 1;
    uint32_t Rate = 8000;
    uint16_t Bits = 16;
    bool Extensible = false;
    std::vector<uint8_t> Data;
    bool LeadingJunkChunk = false;

    static void U16(std::vector<uint8_t>& o, uint16_t v)
    {
        o.push_back(static_cast<uint8_t>(v));
        o.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void U32(std::vector<uint8_t>& o, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            o.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    static void Tag(std::vector<uint8_t>& o, const char* t)
    {
        for (int i = 0; i < 4; ++i)
            o.push_back(static_cast<uint8_t>(t[i]));
    }
    // With neither optional part, the offsets are fixed and the refusal test relies on them: RIFF
    // header at 0 to 11, format chunk header at 12 to 19, its fields at 20 to 35, the data tag at
    // 36, the data size at 40 and samples from 44. Adding or moving a field here shifts them.
    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> body;
        Tag(body, "WAVE");
        if (LeadingJunkChunk)
        {
            Tag(body, "LIST");
            U32(body, 3);
            for (uint8_t byte : {1, 2, 3, 0}) // odd size, padded
                body.push_back(byte);
        }
        Tag(body, "fmt ");
        // The extensible form adds 24 bytes to the 16: a 2-byte extension size and the 22 bytes it
        // announces (2 + 4 + 2 + 14). The tag then holds 0xFFFE and the real format moves into the
        // sub-format.
        U32(body, Extensible ? 40 : 16);
        U16(body, Extensible ? 0xFFFE : Format);
        U16(body, Channels);
        U32(body, Rate);
        U32(body, Rate * Channels * Bits / 8);
        U16(body, static_cast<uint16_t>(Channels * Bits / 8));
        U16(body, Bits);
        if (Extensible)
        {
            U16(body, 22);
            U16(body, Bits);
            U32(body, 0);
            U16(body, Format); // first two bytes of the sub-format GUID
            body.resize(body.size() + 14, 0);
        }
        Tag(body, "data");
        U32(body, static_cast<uint32_t>(Data.size()));
        for (uint8_t byte : Data)
            body.push_back(byte);
        std::vector<uint8_t> file;
        Tag(file, "RIFF");
        // The RIFF size counts what follows these eight bytes, so "WAVE" is included.
        U32(file, static_cast<uint32_t>(body.size()));
        for (uint8_t byte : body)
            file.push_back(byte);
        return file;
    }
};

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> out;
    for (float v : values)
    {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        for (uint8_t byte : b)
            out.push_back(byte);
    }
    return out;
}
} // namespace

TEST(WavCodecTest, EncodedAudioDecodesToTheSameSamples)
{
    DecodedAudio audio;
    audio.Channels = 2;
    audio.Frequency = 22050;
    // Both ends of the 16-bit range are here, so scaling or clipping on the way would show. Eight
    // samples in two channels make the four frames checked below.
    audio.Samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    std::string error;
    auto decoded = WavCodec::Decode(WavCodec::Encode(audio), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Channels, 2);
    EXPECT_EQ(decoded->Frequency, 22050);
    EXPECT_EQ(decoded->Samples, audio.Samples);
    EXPECT_EQ(decoded->FrameCount(), 4);
}

TEST(WavCodecTest, SampleFormatsConvertToSixteenBits)
{
    struct Case
    {
        const char* Name;
        uint16_t Format;
        uint16_t Bits;
        bool Extensible;
        std::vector<uint8_t> Data;
        std::vector<int16_t> Expected;
    };
    // Integers keep their top 16 bits: 0x1234FF becomes 0x1234, and an 8-bit 255 becomes (255 -
    // 128) * 256 = 32512. Floats scale by 32767 and round, so 0.5 gives 16384 and -1.0 gives
    // -32767, while 2.0 is clipped to 32767.
    std::vector<Case> cases = {
        {"8-bit unsigned", 1, 8, false, {0, 128, 255}, {-32768, 0, 32512}},
        {"24-bit keeps the top bytes", 1, 24, false, {0xFF, 0x34, 0x12, 0x00, 0x00, 0x80}, {0x1234, -32768}},
        {"32-bit integer", 1, 32, false, {0, 0, 0x34, 0x12, 0, 0, 0, 0x80}, {0x1234, -32768}},
        {"32-bit float, clipped", 3, 32, false, FloatBytes({0.5f, -1.0f, 2.0f}), {16384, -32767, 32767}},
        {"extensible 16-bit", 1, 16, true, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, -1}},
    };
    for (const Case& c : cases)
    {
        WavBuilder b;
        b.Format = c.Format;
        b.Bits = c.Bits;
        b.Extensible = c.Extensible;
        b.Data = c.Data;
        std::string error;
        auto decoded = WavCodec::Decode(b.Build(), error);
        ASSERT_TRUE(decoded) << c.Name << ": " << error;
        EXPECT_EQ(decoded->Samples, c.Expected) << c.Name;
    }
}

TEST(WavCodecTest, UnknownChunksAreSkippedAndAnOverlongDataSizeIsCut)
{
    WavBuilder b;
    b.LeadingJunkChunk = true;
    b.Data = {1, 0, 2, 0, 3, 0};
    std::vector<uint8_t> file = b.Build();
    std::string error;
    auto decoded = WavCodec::Decode(file, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Samples, (std::vector<int16_t>{1, 2, 3}));

    // A streaming writer that never came back to fill in the size.
    size_t dataSizeAt = file.size() - 6 - 4;
    // The size field sits just before the six sample bytes. With all its bits set it claims far
    // more than the file holds, and the reader must stop at the end of the file with the same
    // three samples.
    file[dataSizeAt] = file[dataSizeAt + 1] = file[dataSizeAt + 2] = file[dataSizeAt + 3] = 0xFF;
    decoded = WavCodec::Decode(file, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Samples.size(), 3u);
}

TEST(WavCodecTest, DamagedOrUnsupportedFilesAreRefusedWithAReason)
{
    // The reason is matched as a substring, so its wording may grow around the expected part.
    auto refuse = [](std::vector<uint8_t> bytes, const std::string& expected)
    {
        std::string error;
        EXPECT_FALSE(WavCodec::Decode(bytes, error));
        EXPECT_NE(error.find(expected), std::string::npos) << "got: " << error;
    };
    WavBuilder good;
    good.Data = {1, 0};
    std::vector<uint8_t> file = good.Build();

    refuse({}, "not a RIFF WAVE");
    // The cuts fall on part boundaries: 12 bytes leave the RIFF header alone, 20 add a format
    // chunk header without its fields, and 36 end just before the data chunk.
    refuse(std::vector<uint8_t>(file.begin(), file.begin() + 12), "no format chunk");
    refuse(std::vector<uint8_t>(file.begin(), file.begin() + 20), "damaged format chunk");
    refuse(std::vector<uint8_t>(file.begin(), file.begin() + 36), "no data chunk");

    // Each variant copies the good file's builder and changes one field, so the refusal can be put
    // down to that field.
    WavBuilder channels = good;
    channels.Channels = 3;
    refuse(channels.Build(), "3 channels");
    WavBuilder bits = good;
    bits.Bits = 12;
    refuse(bits.Build(), "unsupported sample format");
    WavBuilder compressed = good;
    compressed.Format = 2;
    refuse(compressed.Build(), "unsupported sample format");
    WavBuilder rate = good;
    rate.Rate = 0;
    refuse(rate.Build(), "sample rate");

    std::vector<uint8_t> badAlign = file;
    // Build derives the block align from channels and bits, so a wrong one has to be patched into
    // the finished bytes. The right value here is 2.
    badAlign[32] = 7; // block align
    refuse(badAlign, "block size");
}
