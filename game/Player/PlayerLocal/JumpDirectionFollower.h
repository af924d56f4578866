#pragma once
// Keeps its object on the camera, turned like it but with a pitch limited to looking up between 45 and 80
// degrees (a level or downward look gives 45 or 80 degrees up). Scene component; main thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

class JumpDirectionFollower final : public Engine::Behaviour
{
public:
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    // The limited pitch (degrees) for a camera pitch in [0, 360).
    static float GetXAngle(float cameraPitch);

private:
    Engine::Ref<Engine::Transform> _camera;
};
