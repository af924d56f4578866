#pragma once
// Decodes Ogg Vorbis files in memory to 16-bit PCM (libvorbisfile underneath). The stream is read
// front to back without seeking, and refused past the caps below, so a damaged or hostile file costs
// bounded time and memory and ends in a clear error. Stateless; any thread.

#include "engine/audio/DecodedAudio.h"

#include <optional>
#include <span>
#include <string>

namespace Engine
{

class OggDecoder
{
public:
    static constexpr int MaxChannels = 2;      // only mono and stereo play
    static constexpr int MaxFrequency = 96000; // samples per second per channel
    static constexpr int MaxSeconds = 600;     // decoded length at the stream's own rate

    // nullopt with `error` set when the bytes are not a whole Vorbis stream, the stream is damaged, or it
    // exceeds the caps.
    static std::optional<DecodedAudio> Decode(std::span<const uint8_t> bytes, std::string& error);
};

} // namespace Engine
