#pragma once
// Spins a drone's propellers about their own up axes, all together, and plays its rotor sound after a short
// random delay; both pause while the drone is switched off or lies knocked out. Optional, on a drone or
// helicopter template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Engine
{
class AudioSource;
class Transform;
} // namespace Engine

class DronePropellers final : public Velmora::Actors::ActorModuleOf<DronePropellers>
{
public:
    void InitializeModule() override;
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // On: the propellers turn on from where they stopped and the rotor starts after a random delay (real
    // seconds). Off: both pause.
    void Toggle(bool play);
    void RandomizeAudioSource();
    bool IsSpinning() const { return _isSpinning; }

private:
    void Spin(float degrees);

    // Seconds per full turn.
    float _propellerAnimationDuration = 1.0f;
    std::vector<Engine::Ref<Engine::Transform>> _propellers;
    Engine::Ref<Engine::AudioSource> _audioSource;
    Engine::Vector2 _minMaxPitch{1.0f, 1.0f};
    // Seconds before the rotor sound starts.
    Engine::Vector2 _minMaxSoundOffset{0.0f, 0.1f};

    std::vector<Engine::Quaternion> _restRotations;
    Engine::Tween _propellerAnim;
    Engine::Tween _soundDelay;
    bool _isSpinning = false;
};
