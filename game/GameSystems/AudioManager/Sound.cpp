/*
 * Loads sound assets through a cache, limits their values as they are read, and writes them onto
 * an audio source for one play. A sound field in data holds a content path; its serializer checks
 * the path and goes through Load, so fields naming the same asset share one object while somebody
 * holds it. SetupAudioSource picks the clip and the pitch anew on each call and leaves the shared
 * sound unchanged.
 */
#include "GameSystems/AudioManager/Sound.h"

#include "engine/math/Random.h"
#include "engine/serialization/JsonAsset.h"

#include <algorithm>
#include <unordered_map>

namespace Velmora::Audio
{

namespace
{
// Weak entries let a sound be freed with its last holder; its key stays in the map and is filled
// again by the next load.
std::unordered_map<std::string, std::weak_ptr<const Sound>>& LoadedSounds()
{
    static std::unordered_map<std::string, std::weak_ptr<const Sound>> sounds;
    return sounds;
}

// The engine's defaults, for plays that follow a custom roll-off on the same pooled source.
constexpr float DefaultMinDistance = 1.0f;
constexpr float DefaultMaxDistance = 500.0f;
} // namespace

std::shared_ptr<const Sound> Sound::Load(Engine::AssetDatabase& assets, const std::string& assetPath)
{
    auto resolved = assets.Resolve(assetPath);
    // The resolved file is the key where there is one, so two spellings that resolve to the same
    // file share an entry.
    std::string key = resolved ? resolved->string() : assetPath;
    auto& loaded = LoadedSounds();
    if (auto it = loaded.find(key); it != loaded.end())
        if (auto sound = it->second.lock())
            return sound;

    auto sound = std::make_shared<Sound>();
    Engine::ReadJsonAsset(assets, assetPath, "Sound", *sound);
    sound->_assetPath = assetPath;
    // Cached only after the read succeeded: if ReadJsonAsset throws, no half-read sound is left
    // for the next caller.
    loaded[key] = sound;
    return sound;
}

void Sound::Serialize(Engine::Archive& archive)
{
    archive.Field("_clips", _clips);
    archive.Field("_volume", _volume);
    archive.Field("_pitch", _pitch);
    archive.Field("_pitchRandom", _pitchRandom);
    archive.Field("_dopplerLevel", _dopplerLevel);
    archive.Field("_spatialBlend", _spatialBlend);
    archive.Field("_enableCustomRolloff", _enableCustomRolloff);
    // The curve travels as plain keys, filled from it when writing and rebuilt into it when
    // reading.
    std::vector<Engine::RolloffCurveKey> keys;
    if (archive.IsWriting())
        for (const Engine::Keyframe& k : _customRolloffCurve.Keys())
            keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    archive.Field("_customRolloffCurve", keys);
    if (archive.IsReading())
    {
        _customRolloffCurve = Engine::RolloffCurveKey::ToCurve(keys);
        // A clip whose file did not decode is dropped; the rest stay playable.
        std::erase(_clips, nullptr);
        // Loaded values outside a range move to its nearest limit: a volume of 1.4 becomes 1.
        _volume = std::clamp(_volume, 0.0f, 1.0f);
        _pitch = std::clamp(_pitch, -3.0f, 3.0f);
        _pitchRandom = std::clamp(_pitchRandom, 0.0f, 6.0f);
        _dopplerLevel = std::clamp(_dopplerLevel, 0.0f, 5.0f);
        _spatialBlend = std::clamp(_spatialBlend, 0.0f, 1.0f);
    }
}

// Values are stored as given, so the caller keeps to the ranges that Serialize enforces on loaded
// data.
void Sound::Initialize(std::vector<Engine::AudioClipPtr> clips, float volume, float pitch, float pitchRandom,
                       float dopplerLevel)
{
    _clips = std::move(clips);
    _volume = volume;
    _pitch = pitch;
    _pitchRandom = pitchRandom;
    _dopplerLevel = dopplerLevel;
}

void Sound::SetCustomRolloff(bool enabled, Engine::AnimationCurve curve)
{
    _enableCustomRolloff = enabled;
    _customRolloffCurve = std::move(curve);
}

Engine::AudioClipPtr Sound::GetRandomClip() const
{
    if (_clips.empty())
        return nullptr;
    if (_clips.size() == 1)
        return _clips.front();
    // With 3 clips the draw spans 0 to 2.9999 and truncation gives index 0, 1 or 2. For thousands
    // of clips a float cannot hold the 0.0001 and the upper bound rounds back to the size itself,
    // hence the min below.
    float pick = Engine::Random::Range(0.0f, static_cast<float>(_clips.size()) - 0.0001f);
    size_t index = std::min(static_cast<size_t>(pick), _clips.size() - 1);
    return _clips[index];
}

void Sound::SetupAudioSource(Engine::AudioSource& source) const
{
    if (_clips.empty())
        return;
    source.SetClip(GetRandomClip());
    float pitch = _pitch;
    // Pitch 1 with a spread of 0.2 lands between 0.8 and 1.2.
    if (_pitchRandom != 0.0f)
        pitch += Engine::Random::Range(-_pitchRandom, _pitchRandom);
    source.SetPitch(pitch);
    source.SetVolume(_volume);
    if (_enableCustomRolloff)
    {
        source.SetRolloffMode(Engine::AudioRolloffMode::Custom);
        source.SetCustomRolloffCurve(_customRolloffCurve);
        // The last key sets the reach: a curve with keys at 0 m and 40 m gives a maximum distance
        // of 40.
        source.SetMaxDistance(_customRolloffCurve.LastKeyTime());
        source.SetMinDistance(0.0f);
    }
    else
    {
        source.SetRolloffMode(Engine::AudioRolloffMode::Logarithmic);
        // A minimum distance of 0 left by an earlier custom play would silence this one.
        source.SetMinDistance(DefaultMinDistance);
        source.SetMaxDistance(DefaultMaxDistance);
    }
    source.SetDopplerLevel(_dopplerLevel);
    source.SetSpatialize(true);
    source.SetSpatializePostEffects(false);
    source.SetPlayOnAwake(false);
    // Looping is switched off on each call, so a caller that wants a loop has to turn it on
    // afterwards.
    source.SetLoop(false);
    source.SetSpatialBlend(_spatialBlend);
}

} // namespace Velmora::Audio

void Engine::FieldSerializer<Velmora::Audio::SoundPtr>::Read(const nlohmann::json& j, Velmora::Audio::SoundPtr& v,
                                                             Archive& a, std::string_view f)
{
    if (j.is_null())
    {
        v = nullptr;
        return;
    }
    // The checks depend on Fail leaving the function: the code after them reads the string and
    // dereferences Assets.
    if (!j.is_string())
        a.Fail(f, std::string("expected a sound path, got ") + j.type_name());
    if (a.Context().Assets == nullptr)
        a.Fail(f, "no content to load sounds from");
    std::string path = j.get<std::string>();
    if (!a.Context().Assets->Exists(path))
        a.Fail(f, "no sound asset '" + path + "'");
    v = Velmora::Audio::Sound::Load(*a.Context().Assets, path);
}

void Engine::FieldSerializer<Velmora::Audio::SoundPtr>::Write(nlohmann::json& j, const Velmora::Audio::SoundPtr& v,
                                                              Archive&)
{
    // A sound built in code has no asset path and is written as null.
    if (v == nullptr || v->AssetPath().empty())
        j = nullptr;
    else
        j = v->AssetPath();
}
