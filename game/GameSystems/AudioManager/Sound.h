#pragma once
// A sound as the game plays it: candidate clips (one chosen per play), volume, pitch with a
// random spread, doppler, spatial blend and an optional roll-off curve. A data asset under
// content/sounds, shared read-only by everyone who plays it; it configures a pooled source for
// one play. Main thread only.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/AnimationCurve.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

namespace Velmora::Audio
{

class Sound
{
public:
    // The sound asset at a content path ("sounds/ButtonClick"), shared while anyone holds it.
    // Throws SerializationError naming the file when the asset is missing or malformed.
    static std::shared_ptr<const Sound> Load(Engine::AssetDatabase& assets, const std::string& assetPath);

    // Configures `source` for one play; does nothing when there are no clips.
    void SetupAudioSource(Engine::AudioSource& source) const;
    // One clip at random; nullptr without clips.
    Engine::AudioClipPtr GetRandomClip() const;
    void Initialize(std::vector<Engine::AudioClipPtr> clips, float volume, float pitch, float pitchRandom,
                    float dopplerLevel);

    const std::vector<Engine::AudioClipPtr>& Clips() const { return _clips; }
    float Volume() const { return _volume; }
    float Pitch() const { return _pitch; }
    float PitchRandom() const { return _pitchRandom; }
    float DopplerLevel() const { return _dopplerLevel; }
    float SpatialBlend() const { return _spatialBlend; }
    bool EnableCustomRolloff() const { return _enableCustomRolloff; }
    const Engine::AnimationCurve& CustomRolloffCurve() const { return _customRolloffCurve; }
    const std::string& AssetPath() const { return _assetPath; }

    void SetSpatialBlend(float blend) { _spatialBlend = blend; }
    void SetCustomRolloff(bool enabled, Engine::AnimationCurve curve);

    void Serialize(Engine::Archive& archive);

private:
    std::vector<Engine::AudioClipPtr> _clips;
    float _volume = 1.0f;       // 0..1
    float _pitch = 1.0f;        // -3..3
    float _pitchRandom = 0.0f;  // 0..6, half-width of the random offset
    float _dopplerLevel = 1.0f; // 0..5
    float _spatialBlend = 1.0f; // 0 flat .. 1 positional
    bool _enableCustomRolloff = false;
    Engine::AnimationCurve _customRolloffCurve; // time = distance (m), value = gain
    std::string _assetPath;
};

using SoundPtr = std::shared_ptr<const Sound>;

} // namespace Velmora::Audio

// Sound fields in data are content paths: "_collisionSound": "sounds/Thud" (null for none).
template <> struct Engine::FieldSerializer<Velmora::Audio::SoundPtr>
{
    static void Read(const nlohmann::json& j, Velmora::Audio::SoundPtr& v, Archive& a, std::string_view f);
    static void Write(nlohmann::json& j, const Velmora::Audio::SoundPtr& v, Archive& a);
};
