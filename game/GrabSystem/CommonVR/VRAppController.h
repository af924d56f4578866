#pragma once
// Sets the application's frame rate, vertical sync and physics step from scene data. The scene's physics
// runner owns the stepping: while one is present this never switches automatic simulation on and never
// simulates by itself, so no step is taken twice. A scene component; main thread, at creation and per frame.

#include "engine/core/Behaviour.h"

namespace Velmora::VR
{

class VRAppController final : public Engine::Behaviour
{
public:
    void Awake() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    // Whether this controller steps the world itself (only without a physics runner).
    bool StepsPhysics() const { return _stepsPhysics; }

private:
    bool HasPhysicsRunner() const;

    bool _autoPhysicsUpdate = true;
    bool _overrideFPS = true;
    int _targetFPS = 60;
    bool _stepsPhysics = false;
};

} // namespace Velmora::VR
