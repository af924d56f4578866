#pragma once
// The pose of one tracked paw as last computed: world position and rotation, and position and rotation in
// tracking space. A plain value; the locomotion hands make it and copy it into their move data.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Velmora::VR::Locomotion
{

struct RealHandTransform
{
    Engine::Vector3 position{0.0f};      // world
    Engine::Vector3 localPosition{0.0f}; // tracking space
    Engine::Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f}; // world
    bool controllerActive = false;
};

} // namespace Velmora::VR::Locomotion
