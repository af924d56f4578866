// Ogg Vorbis files as AudioClip reads them.
#include "engine/audio/OggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    Engine::OggDecoder::Decode({data, size}, error);
    return 0;
}
