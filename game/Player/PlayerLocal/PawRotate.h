#pragma once
// Keeps a paw's roll mirrored to an example transform: the paw's local roll is 90 degrees minus the
// example's (minus 90 minus it for the left paw), its pitch and yaw stay. On the paw's visual object; main
// thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

class PawRotate final : public Engine::Behaviour
{
public:
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::Transform> _exampleRotation;
    bool _isLeft = false;
};
