// WAVE files as AudioClip reads them. A file that decodes must survive the writer: what Encode makes decodes
// to the very same clip.
#include "engine/audio/WavCodec.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    std::optional<Engine::DecodedAudio> audio = Engine::WavCodec::Decode({data, size}, error);
    if (!audio)
        return 0;
    std::vector<uint8_t> written = Engine::WavCodec::Encode(*audio);
    std::optional<Engine::DecodedAudio> again = Engine::WavCodec::Decode(written, error);
    if (!again || again->Channels != audio->Channels || again->Frequency != audio->Frequency ||
        again->Samples != audio->Samples)
    {
        std::fprintf(stderr, "[WavFuzzer] an encoded clip does not decode to itself: %s\n",
                     again ? "different samples" : error.c_str());
        std::abort();
    }
    return 0;
}
