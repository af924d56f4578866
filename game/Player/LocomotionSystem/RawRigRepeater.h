#pragma once
// Copies the raw rig's local position and rotation onto its own transform every physics step. Scene
// component; main thread, physics step.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

class RawRigRepeater final : public Engine::Behaviour
{
public:
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::Transform> _rawRig;
};
