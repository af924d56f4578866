#pragma once
// Decodes Ogg Vorbis files to 16-bit PCM (stb_vorbis underneath). Stateless; any thread.

#include "engine/audio/DecodedAudio.h"

#include <optional>
#include <span>
#include <string>

namespace Engine
{

class OggDecoder
{
public:
    // nullopt with `error` set when the bytes are not a Vorbis stream with one or two channels.
    static std::optional<DecodedAudio> Decode(std::span<const uint8_t> bytes, std::string& error);
};

} // namespace Engine
