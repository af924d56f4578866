/*
 * Loads the selector's state number and its group's controls, after the fields shared by every
 * control.
 */
#include "Sockets/PhysicController/RadialSelector.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RadialSelector)

void RadialSelector::Serialize(Engine::Archive& archive)
{
    PhysicController::Serialize(archive);
    archive.Field("CurrentStateIndex", CurrentStateIndex);
    archive.Field("_controllersChain", _controllersChain);
}
