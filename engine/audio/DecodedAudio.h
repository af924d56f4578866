#pragma once
// PCM samples as the decoders hand them over: signed 16-bit, channels interleaved.
// A plain value; any thread may make or read one.

#include <cstdint>
#include <vector>

namespace Engine
{

struct DecodedAudio
{
    int Channels = 0;
    int Frequency = 0; // samples per second per channel
    std::vector<int16_t> Samples;

    int64_t FrameCount() const { return Channels > 0 ? static_cast<int64_t>(Samples.size()) / Channels : 0; }
};

} // namespace Engine
