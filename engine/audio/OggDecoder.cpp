/*
 * Decodes a complete Ogg Vorbis stream held in memory into interleaved 16-bit samples. Decode
 * hands libvorbisfile a MemoryStream, which ReadMemory empties from front to back, then checks the
 * format and appends decoded blocks until the stream ends. Any failure gives nullopt and a text in
 * error, never a partial clip.
 */
#include "engine/audio/OggDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace Engine
{

namespace
{
struct MemoryStream
{
    // Only a view: the caller's bytes must stay alive for the whole Decode call.
    std::span<const uint8_t> Bytes;
    size_t Position = 0;
};

// Follows the fread contract: returns the number of whole items copied, and 0 at the end.
size_t ReadMemory(void* out, size_t size, size_t count, void* source)
{
    auto& stream = *static_cast<MemoryStream*>(source);
    if (size == 0)
        return 0;
    // Position never passes the end, so the subtraction cannot wrap. With 10 bytes left and items
    // of 4 bytes, a request for 5 items yields 2.
    size_t items = std::min(count, (stream.Bytes.size() - stream.Position) / size);
    if (items == 0)
        return 0; // also keeps an empty span's null pointer out of memcpy
    std::memcpy(out, stream.Bytes.data() + stream.Position, items * size);
    stream.Position += items * size;
    return items;
}

const char* Describe(int code)
{
    switch (code)
    {
    case OV_ENOTVORBIS:
        return "not an Ogg Vorbis stream";
    case OV_EVERSION:
        return "a Vorbis version this decoder does not read";
    case OV_EBADHEADER:
        return "the Vorbis headers are damaged";
    case OV_HOLE:
        return "the stream is damaged (pages are missing or corrupt)";
    case OV_EBADLINK:
        return "the stream is damaged (a chained stream is broken)";
    case OV_EREAD:
        return "the stream ends early";
    default:
        return "not a readable Ogg Vorbis stream";
    }
}

// Owns the decoder state for one Decode call.
struct VorbisFile
{
    OggVorbis_File File{};
    bool Open = false;
    // Frees the decoder on every way out of Decode, but only after a successful open; a failed
    // open cleans up after itself.
    ~VorbisFile()
    {
        if (Open)
            ov_clear(&File);
    }
};
} // namespace

std::optional<DecodedAudio> OggDecoder::Decode(std::span<const uint8_t> bytes, std::string& error)
{
    MemoryStream stream{bytes};
    // No seek callback: the stream is read once, front to back.
    ov_callbacks callbacks{&ReadMemory, nullptr, nullptr, nullptr};
    VorbisFile vorbis;
    if (int opened = ov_open_callbacks(&stream, &vorbis.File, nullptr, 0, callbacks); opened != 0)
    {
        error = Describe(opened);
        return std::nullopt;
    }
    vorbis.Open = true;

    const vorbis_info* info = ov_info(&vorbis.File, -1);
    if (info == nullptr)
    {
        error = "not a readable Ogg Vorbis stream";
        return std::nullopt;
    }
    const int channels = info->channels;
    const long rate = info->rate;
    if (channels < 1 || channels > MaxChannels)
    {
        error = fmt::format("Ogg Vorbis stream with {} channels; only mono and stereo play", channels);
        return std::nullopt;
    }
    if (rate < 1 || rate > MaxFrequency)
    {
        error = fmt::format("Ogg Vorbis stream at {} Hz; 1 to {} Hz play", rate, MaxFrequency);
        return std::nullopt;
    }
    // Counts samples over all channels: one stereo second at 44100 Hz is 88200.
    const size_t maxSamples = static_cast<size_t>(rate) * MaxSeconds * static_cast<size_t>(channels);

    DecodedAudio audio;
    audio.Channels = channels;
    audio.Frequency = static_cast<int>(rate);
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    char buffer[16384];
    // Matches no real link, so the first block is checked as well.
    int link = -1;
    while (true)
    {
        int current = 0;
        // Asks for signed 16-bit samples in the machine's byte order. The result is a byte count,
        // often less than the buffer holds; 0 is the end and negative values are errors.
        long read = ov_read(&vorbis.File, buffer, sizeof buffer, bigEndian, 2, 1, &current);
        if (read == 0)
            break;
        if (read < 0)
        {
            // A gap in the stream, which the library could read past, also fails the whole decode.
            error = Describe(static_cast<int>(read));
            return std::nullopt;
        }
        if (current != link)
        {
            // A chained stream may change its format between links; a clip keeps one.
            const vorbis_info* linkInfo = ov_info(&vorbis.File, -1);
            if (linkInfo == nullptr || linkInfo->channels != channels || linkInfo->rate != rate)
            {
                error = "chained Ogg Vorbis streams change channels or rate";
                return std::nullopt;
            }
            link = current;
        }
        size_t samples = static_cast<size_t>(read) / sizeof(int16_t);
        // Checked before growing, so a long stream cannot take memory beyond the limit.
        if (audio.Samples.size() + samples > maxSamples)
        {
            error = fmt::format("Ogg Vorbis stream longer than {} seconds", MaxSeconds);
            return std::nullopt;
        }
        size_t at = audio.Samples.size();
        audio.Samples.resize(at + samples);
        std::memcpy(audio.Samples.data() + at, buffer, samples * sizeof(int16_t));
    }
    return audio;
}

} // namespace Engine
