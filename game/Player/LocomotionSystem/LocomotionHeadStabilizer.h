#pragma once
// Copies the raw tracked head's local pose into the rig's head every frame. Scene component beside the
// tracked-controller rig; main thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Velmora::VR::Locomotion
{

class LocomotionRig;

class LocomotionHeadStabilizer final : public Engine::Behaviour
{
public:
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<LocomotionRig> locomotionRig;
};

} // namespace Velmora::VR::Locomotion
