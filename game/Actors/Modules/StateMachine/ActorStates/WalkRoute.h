#pragma once
// The walk points an actor walks between, in order and round again: placed on the actor's root by the
// scene, since the points are scene objects the actor's template cannot name. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Transform;
}

class WalkRoute final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    const std::vector<Engine::Ref<Engine::Transform>>& Points() const { return _points; }
    // 0..1: walking to running.
    float RunFactor() const { return _runFactor; }

private:
    std::vector<Engine::Ref<Engine::Transform>> _points;
    float _runFactor = 0.0f;
};
