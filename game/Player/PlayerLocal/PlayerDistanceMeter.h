#pragma once
// Tells whether the player's rig is within 3 m of this object, measured every physics step. Scene
// component; main thread, physics step.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

class PlayerDistanceMeter final : public Engine::Behaviour
{
public:
    static constexpr float NearDistanceToPlayer = 3.0f; // metres

    void Awake() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    float DistanceSquared() const { return _distance; }
    bool IsPlayerNear() const { return _isPlayerNear; }

private:
    Engine::Ref<Engine::Transform> _playerTransform;
    float _distance = 0.0f; // squared metres
    float _nearPlayerDistanceSquared = 9.0f;
    bool _isPlayerNear = false;
};
