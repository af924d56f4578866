#pragma once
// Keeps its object at the horizontal position and heading of one transform and the height of another,
// every frame. Lives on the moved object; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class FollowTriggers final : public Engine::Behaviour
{
public:
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    void SetTargets(Engine::Transform* followTargetXZ, Engine::Transform* followTargetY)
    {
        _followTargetXZ = followTargetXZ;
        _followTargetY = followTargetY;
    }

private:
    Engine::Ref<Engine::Transform> _followTargetXZ;
    Engine::Ref<Engine::Transform> _followTargetY;
};
