/*
 * Walks the chunks of a WAVE file in memory and turns its samples into 16-bit PCM, and writes such
 * PCM back behind a plain 44-byte header. Decode first finds the format and data chunks, then
 * checks the format as a whole, and then converts sample by sample through ToPcm16. The
 * little-endian helpers work byte by byte, so neither the alignment of the buffer nor the byte
 * order of the machine matters. The Read helpers check no length: the caller must make sure the
 * bytes are there.
 */
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{
constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void WriteU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void WriteU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void WriteTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// Reads bits / 8 bytes at p. Integer samples wider than 16 bits keep their top two bytes, so the
// low bits are cut off, not rounded.
int16_t ToPcm16(const uint8_t* p, uint16_t format, uint16_t bits)
{
    if (format == FormatFloat)
    {
        uint32_t raw = ReadU32(p);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        // NaN and infinity become silence, because lround has no usable result for them.
        if (!std::isfinite(value))
            value = 0.0f;
        // Scaling by 32767 keeps full level inside int16_t: 1.0 gives 32767, -1.0 gives -32767,
        // and 2.5 is clamped to 32767 as well.
        value = std::fmax(-1.0f, std::fmin(1.0f, value));
        return static_cast<int16_t>(std::lround(value * 32767.0f));
    }
    switch (bits)
    {
    case 8:
        // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
        return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16:
        return static_cast<int16_t>(ReadU16(p));
    case 24:
        return static_cast<int16_t>(p[1] | (p[2] << 8));
    default:
        return static_cast<int16_t>(p[2] | (p[3] << 8));
    }
}
} // namespace

std::optional<DecodedAudio> WavCodec::Decode(std::span<const uint8_t> bytes, std::string& error)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    size_t offset = 12;
    // A turn starts with a whole 8-byte chunk header in reach, so the subtraction for available
    // cannot wrap.
    while (offset + 8 <= bytes.size())
    {
        const uint8_t* chunk = bytes.data() + offset;
        uint32_t size = ReadU32(chunk + 4);
        size_t available = bytes.size() - offset - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (size < 16 || size > available)
            {
                error = "damaged format chunk";
                return std::nullopt;
            }
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            blockAlign = ReadU16(chunk + 20);
            bits = ReadU16(chunk + 22);
            if (format == FormatExtensible)
            {
                if (size < 40)
                {
                    error = "damaged extensible format chunk";
                    return std::nullopt;
                }
                // The sub-format GUID starts with the plain format code.
                format = ReadU16(chunk + 32);
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            data = chunk + 8;
            // Writers that stream often leave the size unset or too large: take what is there.
            dataSize = std::min<size_t>(size, available);
            // With the format known the walk can end here. A data chunk that comes first is
            // remembered while the walk goes on looking for the format.
            if (haveFormat)
                break;
        }
        if (size > available)
            break;
        // Chunk bodies are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        offset += 8 + size + (size & 1u);
    }

    if (!haveFormat)
    {
        error = "no format chunk";
        return std::nullopt;
    }
    if (data == nullptr)
    {
        error = "no data chunk";
        return std::nullopt;
    }
    bool pcmBits = format == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool floatBits = format == FormatFloat && bits == 32;
    if (!pcmBits && !floatBits)
    {
        error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return std::nullopt;
    }
    if (channels < 1 || channels > 2)
    {
        error = std::to_string(channels) + " channels; only mono and stereo play";
        return std::nullopt;
    }
    if (rate == 0 || rate > 384000)
    {
        error = "sample rate " + std::to_string(rate) + " out of range";
        return std::nullopt;
    }
    size_t bytesPerSample = bits / 8u;
    // Past this check blockAlign is not zero, since bits is at least 8 and channels at least 1, so
    // the division into frames below is defined.
    if (blockAlign != bytesPerSample * channels)
    {
        error = "block size does not match the sample format";
        return std::nullopt;
    }

    DecodedAudio audio;
    audio.Channels = channels;
    audio.Frequency = static_cast<int>(rate);
    // A partial frame at the end is dropped: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, so
    // 4 samples.
    size_t frames = dataSize / blockAlign;
    audio.Samples.resize(frames * channels);
    for (size_t i = 0; i < audio.Samples.size(); ++i)
        audio.Samples[i] = ToPcm16(data + i * bytesPerSample, format, bits);
    return audio;
}

std::vector<uint8_t> WavCodec::Encode(const DecodedAudio& audio)
{
    uint32_t dataBytes = static_cast<uint32_t>(audio.Samples.size() * 2);
    uint16_t channels = static_cast<uint16_t>(audio.Channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    WriteTag(out, "RIFF");
    // Counts what follows this field: 4 bytes of WAVE tag, 24 of format chunk and 8 of data
    // header, then the samples.
    WriteU32(out, 36 + dataBytes);
    WriteTag(out, "WAVE");
    WriteTag(out, "fmt ");
    WriteU32(out, 16);
    WriteU16(out, FormatPcm);
    WriteU16(out, channels);
    WriteU32(out, static_cast<uint32_t>(audio.Frequency));
    WriteU32(out, static_cast<uint32_t>(audio.Frequency) * channels * 2u);
    WriteU16(out, static_cast<uint16_t>(channels * 2));
    WriteU16(out, 16);
    WriteTag(out, "data");
    WriteU32(out, dataBytes);
    for (int16_t sample : audio.Samples)
        WriteU16(out, static_cast<uint16_t>(sample));
    return out;
}

} // namespace Engine
