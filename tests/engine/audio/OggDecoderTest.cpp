/*
 * Feeds the Ogg Vorbis decoder with streams built in memory, so no sound files are needed.
 * SilentVorbisWriter packs header fields bit by bit, puts the packets into pages with checksums
 * and can damage a finished stream at given bytes. The tests check the format and length of good
 * streams and the refusal of cut, damaged or oversized ones. Offsets used for damage depend on the
 * exact layout the writer produces, so a change to a header packet or page moves them.
 */
#include "engine/audio/OggDecoder.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Engine;

namespace
{
// Writes the smallest valid Ogg Vorbis stream: one codebook, one floor, one residue, one mode, and
// audio packets whose channels are all marked unused, so the decoder must walk the whole format
// and hands back silence of a known length.
class SilentVorbisWriter
{
public:
    static constexpr int BlockSize = 256; // short blocks only: each packet after the first adds 128 frames
    static constexpr int PacketsPerPage = 200;

    // The first page holds the identification packet alone and has the begin flag 0x02; the other
    // two headers share the second page. The flag 0x04 marks the last audio page, so a stream with
    // no audio packets has no page with that flag.
    static std::vector<uint8_t> Write(int channels, int rate, int audioPackets)
    {
        std::vector<uint8_t> out;
        AppendPage(out, {Identification(channels, rate)}, 0x02, 0, 0);
        AppendPage(out, {Comment(), Setup()}, 0x00, 0, 1);
        // A page holds at most 255 packets of one byte.
        uint32_t sequence = 2;
        for (int first = 0; first < audioPackets; first += PacketsPerPage)
        {
            int end = std::min(audioPackets, first + PacketsPerPage);
            // One zero byte is a whole packet: its first bit says audio and the next bit for each
            // channel marks that channel unused.
            std::vector<std::vector<uint8_t>> audio(static_cast<size_t>(end - first), std::vector<uint8_t>{0});
            // A page's position is the frame count up to its last packet. The first packet of the
            // stream yields no frames, so 41 packets end at 40 * 128 = 5120.
            int64_t frames = static_cast<int64_t>(end - 1) * (BlockSize / 2);
            AppendPage(out, audio, end == audioPackets ? 0x04 : 0x00, frames, sequence++);
        }
        return out;
    }

    // Sets bytes (as a damaged copy would have them), then gives every page its checksum again, so a
    // decoder that checks pages still meets the damage inside them.
    static std::vector<uint8_t> Damage(std::vector<uint8_t> stream,
                                       std::initializer_list<std::pair<size_t, uint8_t>> bytes, bool fixChecksums)
    {
        // Offsets count from the start of the stream and must lie inside it. They should also
        // leave the segment tables alone, because the loop below finds the next page from them.
        for (auto [at, value] : bytes)
            stream[at] = value;
        // A page is 27 fixed bytes, one length byte for each segment, then the segments. The first
        // page has one segment of 30 bytes, so the next begins at 27 + 1 + 30 = 58.
        for (size_t page = 0; fixChecksums && page + 27 <= stream.size();)
        {
            size_t segments = stream[page + 26];
            size_t length = 27 + segments;
            for (size_t i = 0; i < segments; ++i)
                length += stream[page + 27 + i];
            std::vector<uint8_t> bytesOfPage(stream.begin() + static_cast<std::ptrdiff_t>(page),
                                             stream.begin() + static_cast<std::ptrdiff_t>(page + length));
            // The checksum is worked out with its own four bytes at zero, as in AppendPage;
            // otherwise the old value would spoil the new one.
            std::fill(bytesOfPage.begin() + 22, bytesOfPage.begin() + 26, 0);
            uint32_t crc = Crc(bytesOfPage);
            for (int i = 0; i < 4; ++i)
                stream[page + 22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
            page += length;
        }
        return stream;
    }

private:
    // Packs values lowest bit first and lets them run across byte borders, as Vorbis does. Putting
    // 8 and then 11 in four bits each gives the byte 0xB8. Unused bits of the last byte stay zero.
    struct Bits
    {
        std::vector<uint8_t> Bytes;
        // Counts the bits taken in the last byte. Starting at 8 makes the first Put open a byte,
        // so Bytes.back() is never called on an empty vector.
        int Used = 8;
        void Put(uint32_t value, int count)
        {
            for (int i = 0; i < count; ++i)
            {
                if (Used == 8)
                {
                    Bytes.push_back(0);
                    Used = 0;
                }
                if ((value >> i) & 1u)
                    Bytes.back() = static_cast<uint8_t>(Bytes.back() | (1u << Used));
                ++Used;
            }
        }
        void Header(int type)
        {
            Put(static_cast<uint32_t>(type), 8);
            for (char c : std::string("vorbis"))
                Put(static_cast<uint8_t>(c), 8);
        }
    };

    static std::vector<uint8_t> Identification(int channels, int rate)
    {
        Bits b;
        b.Header(1);
        b.Put(0, 32); // version
        b.Put(static_cast<uint32_t>(channels), 8);
        b.Put(static_cast<uint32_t>(rate), 32);
        // The three bit rate fields are hints, and zero leaves them unset.
        b.Put(0, 32);
        b.Put(0, 32);
        b.Put(0, 32);
        b.Put(8, 4);  // short block 2^8
        b.Put(11, 4); // long block 2^11
        // The framing bit that closes the packet; it must be 1 for the header to be valid. The
        // other two headers end the same way.
        b.Put(1, 1);
        return b.Bytes;
    }

    static std::vector<uint8_t> Comment()
    {
        Bits b;
        b.Header(3);
        // The length must match the text written after it.
        b.Put(4, 32);
        for (char c : std::string("test"))
            b.Put(static_cast<uint8_t>(c), 8);
        b.Put(0, 32);
        b.Put(1, 1);
        return b.Bytes;
    }

    // Many counts and lengths here are stored as one less than their value, so a 0 often means
    // one. The fields have no separators: a wrong width shifts the meaning of everything after it.
    static std::vector<uint8_t> Setup()
    {
        Bits b;
        b.Header(5);
        b.Put(0, 8); // one codebook
        b.Put(0x564342, 24);
        b.Put(1, 16); // dimensions
        b.Put(2, 24); // entries
        b.Put(0, 1);  // not ordered
        b.Put(0, 1);  // not sparse
        // Two words of one bit fill the code tree exactly; a tree with gaps would not be a valid
        // codebook.
        b.Put(0, 5);  // both codewords one bit long
        b.Put(0, 5);
        b.Put(0, 4); // no lookup table
        b.Put(0, 6); // one time-domain placeholder
        b.Put(0, 16);
        b.Put(0, 6); // one floor, type 1, no partitions
        b.Put(1, 16);
        b.Put(0, 5);
        b.Put(0, 2); // multiplier 1
        b.Put(4, 4); // range bits
        b.Put(0, 6); // one residue, type 0, empty range
        b.Put(0, 16);
        b.Put(0, 24);
        b.Put(0, 24);
        b.Put(0, 24);
        b.Put(0, 6);
        b.Put(0, 8);
        b.Put(0, 3);
        b.Put(0, 1);
        b.Put(0, 6); // one mapping, type 0, one submap, no coupling
        b.Put(0, 16);
        b.Put(0, 1);
        b.Put(0, 1);
        b.Put(0, 2);
        b.Put(0, 8);
        b.Put(0, 8);
        b.Put(0, 8);
        b.Put(0, 6); // one mode: short blocks, mapping 0
        b.Put(0, 1);
        b.Put(0, 16);
        b.Put(0, 16);
        b.Put(0, 8);
        b.Put(1, 1);
        return b.Bytes;
    }

    // The Ogg checksum works from the highest bit down, starts at zero and does not invert the
    // result, so the common zip form of CRC-32 would give other values.
    static uint32_t Crc(const std::vector<uint8_t>& data)
    {
        uint32_t crc = 0;
        for (uint8_t byte : data)
        {
            crc ^= static_cast<uint32_t>(byte) << 24;
            for (int i = 0; i < 8; ++i)
                crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        return crc;
    }

    static void AppendPage(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& packets, uint8_t flags,
                           int64_t granule, uint32_t sequence)
    {
        // A packet's length is written as a run of 255s closed by a smaller value: 300 bytes give
        // 255, 45 and exactly 255 bytes give 255, 0. Without the closing 0 the packet would seem
        // to go on in the next segment.
        std::vector<uint8_t> lacing;
        std::vector<uint8_t> body;
        for (const auto& packet : packets)
        {
            size_t left = packet.size();
            while (left >= 255)
            {
                lacing.push_back(255);
                left -= 255;
            }
            lacing.push_back(static_cast<uint8_t>(left));
            for (uint8_t byte : packet)
                body.push_back(byte);
        }
        std::vector<uint8_t> page;
        for (char c : std::string("OggS"))
            page.push_back(static_cast<uint8_t>(c));
        page.push_back(0);
        page.push_back(flags);
        for (int i = 0; i < 8; ++i)
            page.push_back(static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i)));
        for (uint32_t v : {0x1234u, sequence, 0u}) // serial, sequence, CRC placeholder
            for (int i = 0; i < 4; ++i)
                page.push_back(static_cast<uint8_t>(v >> (8 * i)));
        // The segment count has one byte, so the packets of a page may need at most 255 entries.
        // PacketsPerPage stays below that.
        page.push_back(static_cast<uint8_t>(lacing.size()));
        for (uint8_t l : lacing)
            page.push_back(l);
        for (uint8_t byte : body)
            page.push_back(byte);
        uint32_t crc = Crc(page);
        // The fields before the checksum take 4 + 1 + 1 + 8 + 4 + 4 = 22 bytes.
        for (int i = 0; i < 4; ++i)
            page[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
        for (uint8_t byte : page)
            out.push_back(byte);
    }
};
} // namespace

TEST(OggDecoderTest, VorbisStreamDecodesToItsRateChannelsAndLength)
{
    for (int channels : {1, 2})
    {
        std::vector<uint8_t> stream = SilentVorbisWriter::Write(channels, 8000, 41);
        std::string error;
        auto audio = OggDecoder::Decode(stream, error);
        ASSERT_TRUE(audio) << channels << " channels: " << error;
        EXPECT_EQ(audio->Channels, channels);
        EXPECT_EQ(audio->Frequency, 8000);
        // 40 packets of 128 frames are 5120 frames, or 0.64 s at 8000 Hz; one packet more or less
        // is accepted.
        EXPECT_NEAR(static_cast<double>(audio->FrameCount()), 40.0 * 128, 128.0);
        for (int16_t sample : audio->Samples)
            ASSERT_EQ(sample, 0);

        // Clips tell Ogg from WAVE by the header.
        auto clip = AudioClip::FromBytes("ogg", stream, error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_NEAR(clip->Length(), 40.0f * 128 / 8000, 0.02f);
    }
}

TEST(OggDecoderTest, DamagedStreamsAreRefused)
{
    std::vector<uint8_t> stream = SilentVorbisWriter::Write(1, 8000, 10);
    std::string error;
    // 40 bytes end inside the first page, which is 58 bytes long.
    std::vector<uint8_t> cut(stream.begin(), stream.begin() + 40);
    EXPECT_FALSE(OggDecoder::Decode(cut, error));
    EXPECT_FALSE(error.empty());

    std::vector<uint8_t> garbled = stream;
    // Starting at byte 60 keeps the first page whole and spoils the second from within its OggS
    // mark.
    for (size_t i = 60; i < garbled.size(); ++i)
        garbled[i] = static_cast<uint8_t>(garbled[i] ^ 0x5A);
    error.clear();
    EXPECT_FALSE(OggDecoder::Decode(garbled, error));
    EXPECT_FALSE(OggDecoder::Decode({}, error));
    EXPECT_EQ(AudioClip::FromBytes("bad", garbled, error), nullptr);

    // Damaged files found by fuzzing the previous decoder, which allocated from a bad length or freed memory it
    // never allocated. Each as found (stale page checksums) and with its checksums made good again.
    struct Case
    {
        const char* Name;
        std::vector<uint8_t> Stream;
    };
    for (bool fixChecksums : {false, true})
    {
        // The packets of the second page begin at byte 87, which makes byte 102 the low byte of
        // the comment count. With 189 there, the header announces entries that its packet does not
        // hold.
        const Case cases[] = {
            {"comment length past its packet",
             SilentVorbisWriter::Damage(SilentVorbisWriter::Write(1, 8000, 2), {{102, 189}}, fixChecksums)},
            {"codebook and floor counts changed",
             SilentVorbisWriter::Damage(SilentVorbisWriter::Write(2, 8000, 5), {{104, 2}, {146, 3}}, fixChecksums)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.Name) + (fixChecksums ? ", checksums fixed" : ""));
            // Cleared so that a reason left by the previous case can not pass the check below.
            error.clear();
            EXPECT_FALSE(OggDecoder::Decode(c.Stream, error));
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(OggDecoderTest, StreamsPastTheCapsAreRefused)
{
    struct Case
    {
        int Channels;
        int Rate;
        int Packets;
        const char* Expected; // empty: decodes
    };
    // At 1000 Hz, 600 seconds are 600000 frames, 4688.5 packets of 128.
    const Case cases[] = {
        {3, 8000, 41, "Ogg Vorbis stream with 3 channels; only mono and stereo play"},
        {1, 192000, 41, "Ogg Vorbis stream at 192000 Hz; 1 to 96000 Hz play"},
        {1, 1000, 4688, ""},
        {1, 1000, 4700, "Ogg Vorbis stream longer than 600 seconds"},
        {2, 1000, 4700, "Ogg Vorbis stream longer than 600 seconds"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Channels) + " channels, " + std::to_string(c.Rate) + " Hz, " +
                     std::to_string(c.Packets) + " packets");
        std::string error;
        auto audio = OggDecoder::Decode(SilentVorbisWriter::Write(c.Channels, c.Rate, c.Packets), error);
        if (*c.Expected == 0)
        {
            ASSERT_TRUE(audio) << error;
            // 4688 packets give 4687 * 128 = 599936 frames, just under the cap of 600000, while
            // 4700 give 601472. The length must be exact here, with no packet of tolerance.
            EXPECT_EQ(audio->FrameCount(), (c.Packets - 1) * 128);
            continue;
        }
        EXPECT_FALSE(audio);
        EXPECT_EQ(error, c.Expected);
    }
}
