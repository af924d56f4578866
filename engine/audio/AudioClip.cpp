/*
 * Builds clips from decoded samples and keeps the file-loaded ones in a process-wide cache. A clip
 * field read from JSON goes through Load, which looks in the cache first and only on a miss reads
 * the file and hands its bytes to FromBytes for decoding. Failures come back as a null clip with
 * an error text, to which Load adds the path. The cache has no lock, so loads must stay on one
 * thread.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"

#include <cstring>
#include <unordered_map>

namespace Engine
{

namespace
{
// Loaded clips by full file path; entries die with the last holder of the clip.
std::unordered_map<std::string, std::weak_ptr<const AudioClip>>& LoadedClips()
{
    // Weak references let samples be freed with their last user. The expired entry itself stays in
    // the map until a load with the same key overwrites it.
    static std::unordered_map<std::string, std::weak_ptr<const AudioClip>> clips;
    return clips;
}
} // namespace

AudioClip::AudioClip(std::string name, DecodedAudio audio) : Object(std::move(name)), _audio(std::move(audio))
{
    // Without a valid frequency the length stays 0 instead of dividing by zero. Example: 66150
    // frames at 44100 Hz give 1.5 seconds.
    if (_audio.Frequency > 0)
        _length = static_cast<float>(static_cast<double>(_audio.FrameCount()) / _audio.Frequency);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, DecodedAudio audio)
{
    if (audio.Channels < 1 || audio.Channels > 2 || audio.Frequency <= 0 || audio.FrameCount() == 0)
    {
        Log::Error("[AudioClip] '{}' has no playable samples ({} channels, {} Hz, {} frames)", name, audio.Channels,
                   audio.Frequency, audio.FrameCount());
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(audio));
}

std::shared_ptr<const AudioClip> AudioClip::FromBytes(std::string name, std::span<const uint8_t> bytes,
                                                      std::string& error)
{
    std::optional<DecodedAudio> audio;
    // The size test must come first, or memcmp would read past a shorter input. Anything without
    // the Ogg marker goes to the WAVE decoder, so unknown formats report that decoder's error.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        audio = OggDecoder::Decode(bytes, error);
    else
        audio = WavCodec::Decode(bytes, error);
    if (!audio)
        return nullptr;
    if (audio->FrameCount() == 0)
    {
        error = "no samples";
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(*audio));
}

std::shared_ptr<const AudioClip> AudioClip::Load(AssetDatabase& assets, std::string_view assetPath, std::string& error)
{
    // The order matters: when both files exist the .wav is used, and if it fails to load, the .ogg
    // is not tried.
    for (const char* extension : {".wav", ".ogg"})
    {
        if (!assets.Exists(assetPath, extension))
            continue;
        std::string key = assets.Resolve(assetPath, extension)->string();
        auto& loaded = LoadedClips();
        // An expired entry locks to null and falls through to a fresh load.
        if (auto it = loaded.find(key); it != loaded.end())
            if (auto clip = it->second.lock())
                return clip;
        auto bytes = assets.ReadBytes(assetPath, extension);
        if (!bytes)
        {
            error = fmt::format("'{}{}' could not be read", assetPath, extension);
            return nullptr;
        }
        size_t slash = assetPath.find_last_of('/');
        std::string name(slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1));
        auto clip = FromBytes(name, *bytes, error);
        if (!clip)
        {
            error = fmt::format("'{}{}': {}", assetPath, extension, error);
            return nullptr;
        }
        const_cast<AudioClip&>(*clip)._assetPath = std::string(assetPath);
        // Stored only after a successful decode, so a failed load is tried again on the next call.
        loaded[key] = clip;
        return clip;
    }
    error = fmt::format("no sound file '{}' (.wav or .ogg)", assetPath);
    return nullptr;
}

void FieldSerializer<AudioClipPtr>::Read(const nlohmann::json& j, AudioClipPtr& v, Archive& a, std::string_view f)
{
    if (j.is_null())
    {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        a.Fail(f, std::string("expected a sound path, got ") + j.type_name());
    if (a.Context().Assets == nullptr)
        a.Fail(f, "no content to load sounds from");
    std::string path = j.get<std::string>();
    AssetDatabase& assets = *a.Context().Assets;
    if (!assets.Exists(path, ".wav") && !assets.Exists(path, ".ogg"))
        a.Fail(f, "no sound file '" + path + "' (.wav or .ogg)");
    // A damaged sound file costs that sound, not the whole scene.
    std::string error;
    v = AudioClip::Load(assets, path, error);
    if (!v)
        Log::Error("[AudioClip] {}: {}", a.Where(f), error);
}

void FieldSerializer<AudioClipPtr>::Write(nlohmann::json& j, const AudioClipPtr& v, Archive&)
{
    // A clip made in code has no path to write, so it is saved as null and reads back as none.
    if (v == nullptr || v->AssetPath().empty())
        j = nullptr;
    else
        j = v->AssetPath();
}

} // namespace Engine
