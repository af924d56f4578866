#pragma once
// Marks an object as stairs for the bird's stairs state; it has no data.

#include "engine/core/Behaviour.h"

namespace Velmora::VR::Locomotion
{

class StairsMarker final : public Engine::Behaviour
{
};

} // namespace Velmora::VR::Locomotion
