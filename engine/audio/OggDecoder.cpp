#include "engine/audio/OggDecoder.h"

#include <climits>
#include <cstdlib>

// The decoder's implementation lives in this one translation unit.
#include <stb_vorbis.h>

namespace Engine
{

std::optional<DecodedAudio> OggDecoder::Decode(std::span<const uint8_t> bytes, std::string& error)
{
    if (bytes.size() < 4 || bytes.size() > static_cast<size_t>(INT_MAX))
    {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || output == nullptr)
    {
        std::free(output);
        error = "not a readable Ogg Vorbis stream";
        return std::nullopt;
    }
    if (channels < 1 || channels > 2 || rate <= 0)
    {
        std::free(output);
        error = "Ogg Vorbis stream with " + std::to_string(channels) + " channels; only mono and stereo play";
        return std::nullopt;
    }
    DecodedAudio audio;
    audio.Channels = channels;
    audio.Frequency = rate;
    audio.Samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(output);
    return audio;
}

} // namespace Engine
