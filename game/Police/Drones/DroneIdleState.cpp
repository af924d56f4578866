/*
 * Registers the idle state, whose start, update and end hooks are empty.
 */
#include "Police/Drones/DroneIdleState.h"

#include "engine/core/Behaviour.h"

BIRDTOWN_REGISTER_COMPONENT(DroneIdleState)
