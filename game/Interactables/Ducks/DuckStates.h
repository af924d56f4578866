#pragma once
// A duck's idle life on top of its motor: it quacks in a loop while enabled and wanders, standing still and
// walking off in a random direction for random times, and follows its beak towards its target opening. A duck
// switched off and on again wanders again. Its draws come from a stream of its own. Scene component; main thread.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <optional>
#include <random>

namespace Engine
{
class Transform;
}
namespace Velmora::Audio
{
class AudioManager;
}
class DuckHead;
class DuckMovement;

class DuckStates final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The walk heading for a draw of x and z in [-1, 1]: flat and normalised, zero when too short.
    static Engine::Vector3 WalkDirection(float x, float z);

    bool IsChilling() const { return _isChilling; }
    bool IsWalking() const { return _isWalking; }

private:
    Engine::Routine Wander();
    float Draw(const Engine::Vector2& range);

    Engine::Ref<DuckMovement> _duckMovement;
    Velmora::Audio::SoundPtr _duckSoundIdle;
    Engine::Ref<DuckHead> _duckHead;
    float _walkSpeed = 1.0f;
    // Seconds, (min, max), both inclusive.
    Engine::Vector2 _stayTimeRange{1.0f, 3.0f};
    Engine::Vector2 _walkTimeRange{1.0f, 3.0f};
    Engine::Ref<Engine::Transform> _mouth;
    float _mouthSmoothSpeed = 1.0f;
    float _targetMouthValue = 0.0f;
    bool _isChilling = false;
    bool _isWalking = false;
    std::optional<Engine::RoutineHandle> _wander;
    std::mt19937 _random;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};
