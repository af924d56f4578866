#pragma once
// The scene's owner of the physics stepping: when created it switches the engine's automatic
// simulation off, and in each physics step it simulates exactly one fixed step while
// NeedToUpdatePhysics is set. The pause logic clears the flag to freeze every body and sets it
// to resume (no missed steps are made up). Runs after the default-order components (999), so
// they see this step's results in the next step. Main thread, physics step.

#include "engine/core/Behaviour.h"

class PhysicsRunner : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = 999;

    bool NeedToUpdatePhysics() const { return _needToUpdatePhysics; }
    void SetNeedToUpdatePhysics(bool needToUpdatePhysics) { _needToUpdatePhysics = needToUpdatePhysics; }

    void Awake() override;
    void FixedUpdate() override;

private:
    bool _needToUpdatePhysics = true;
};
