#pragma once
// The settings of the tracked controllers' pose following: the rig, the six pose actions (scene bindings),
// position and rotation offsets and a height offset. Nothing runs a following step; the player transform
// manipulator finds it in the scene and reads PositionOffset. Scene data; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>

namespace Velmora::VR::Locomotion
{
class LocomotionRig;
}

namespace QT_Locomotion::Scripts::Locomotion
{

class LocomotionControllersTracker final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    bool TrackControllers = true;
    Engine::Vector3 PositionOffset{0.0f};
    Engine::Vector3 RotationOffset{0.0f}; // Euler degrees

private:
    Engine::Ref<Velmora::VR::Locomotion::LocomotionRig> locomotionRig;
    // Actions named "Map/Action" in the input asset; scene bindings nothing reads.
    std::string headPosition;
    std::string headRotation;
    std::string leftHandPosition;
    std::string leftHandRotation;
    std::string rightHandPosition;
    std::string rightHandRotation;
    float _heightOffset = 0.0f; // metres
    bool _isInReset = false;
};

} // namespace QT_Locomotion::Scripts::Locomotion
