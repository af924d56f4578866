#pragma once
// Reads and writes RIFF WAVE files. Reads integer PCM of 8, 16, 24 and 32 bits and 32-bit float
// (plain or extensible format headers) with one or two channels, converting to 16-bit; writes
// 16-bit PCM. Stateless; any thread.

#include "engine/audio/DecodedAudio.h"

#include <optional>
#include <span>
#include <string>

namespace Engine
{

class WavCodec
{
public:
    // nullopt with `error` set when the bytes are not a WAVE file this reader understands.
    static std::optional<DecodedAudio> Decode(std::span<const uint8_t> bytes, std::string& error);
    static std::vector<uint8_t> Encode(const DecodedAudio& audio);
};

} // namespace Engine
