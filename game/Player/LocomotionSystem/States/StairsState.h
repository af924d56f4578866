#pragma once
// Holding the bird on stairs: while a ray down from the rig finds an object marked with StairsMarker it
// raises the drag, removes the belly capsule, widens the paw colliders and presses the body against the
// surface found on entry. Works also in the air, as the test looks at nothing else. Main thread only.

#include "Player/LocomotionSystem/LocomotionState.h"

#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

namespace Velmora::VR::Locomotion::States
{

class StairsState final : public LocomotionState
{
public:
    bool CanEnterState(const Engine::Vector2& input) override;
    void OnUpdate(const Engine::Vector2& input) override;
    void OnExit() override;
    void Serialize(Engine::Archive& archive) override;

private:
    int _stairsLayerMask = 0;
    float _stairsDrag = 1.1f;
    float _handsColliderMultiplier = 1.5f;
    float _gravityPower = 2.0f;
    float _handRadiusMultiplierBefore = 1.0f;
    float _colliderRadius = 0.0f;
    Engine::Ref<Engine::Transform> _detectedSurface;
};

} // namespace Velmora::VR::Locomotion::States
