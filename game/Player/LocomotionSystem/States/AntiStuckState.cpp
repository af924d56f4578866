/*
 * Links the two stuck limits to their names in the serialized data; renaming a key would cut it
 * off from values already stored.
 */
#include "Player/LocomotionSystem/States/AntiStuckState.h"

#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::States::AntiStuckState;
BIRDTOWN_REGISTER_COMPONENT(AntiStuckState)

namespace Velmora::VR::Locomotion::States
{

void AntiStuckState::Serialize(Engine::Archive& archive)
{
    archive.Field("stuckedMaxSpeed", stuckedMaxSpeed);
    archive.Field("stuckedMaxDistance", stuckedMaxDistance);
}

} // namespace Velmora::VR::Locomotion::States
