#pragma once
// Lifts the camera rig so the main camera stands at a target height, and the ground object with it, once at
// start (after a frame, when the camera has its pose) and on request. A scene component; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}

class CalibrateHeight final : public Engine::Behaviour
{
public:
    void Start() override;
    void Serialize(Engine::Archive& archive) override;

    void CalibrateRig();

private:
    Engine::Routine StartRoutine();

    // Metres above the rig's floor.
    float _targetCameraHeight = 1.7f;
    Engine::Ref<Engine::Transform> _cameraOffsetObject;
    Engine::Ref<Engine::Transform> _groundObject;
    float _groundInitialHeight = 0.0f;
    Engine::Vector3 _startPosition{0.0f};
};
