#pragma once
// Keeps the AIPath on its object heading for a target transform: each frame, before the agent
// moves, the agent's destination becomes the target's position. No target: nothing changes.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Platform
{

class AIDestinationSetter : public Engine::Behaviour
{
public:
    // Before the agents of the default order.
    static constexpr int ExecutionOrder = -50;

    Engine::Ref<Engine::Transform> target;

    void Update() override;
    void Serialize(Engine::Archive& archive) override;
};

} // namespace Platform
