// Animation clips: the input read as a clip file, then every curve sampled across its keys and past both ends,
// as playback samples it.
#include "FuzzContent.h"
#include "SilentLog.h"

#include "engine/animation/AnimationClip.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SerializationError.h"

#include <limits>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::FuzzContent& content = Fuzz::FuzzContent::Get();
    std::string path = content.Write("Clip", data, size);
    // The path is the same for every input, so a database kept between runs could hand back an
    // earlier clip.
    Engine::AssetDatabase assets(content.Root());
    std::shared_ptr<Engine::AnimationClip> clip;
    try
    {
        clip = Engine::AnimationClip::Load(assets, path);
    }
    catch (const Engine::SerializationError&)
    {
        // Only this error counts as a refusal; another exception type escapes and is reported as a
        // crash.
        return 0;
    }
    const float length = clip->Length();
    for (const Engine::ClipCurve& curve : clip->Curves())
    {
        float out[4];
        for (float time : curve.times)
        {
            curve.Sample(time, out);
            // A little past the key, to reach the stretch that follows it as well as the key
            // itself.
            curve.Sample(time + 1e-3f, out);
        }
        // For a clip of length 2 these are -1, 0, 1, 2 and 5, then the two values that ordinary
        // comparisons handle badly.
        for (float time : {-1.0f, 0.0f, length * 0.5f, length, length * 2.0f + 1.0f,
                           std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
            curve.Sample(time, out);
    }
    return 0;
}
