/*
 * Registers PickupPool with the engine as a component.
 */
#include "GrabSystem/PickupPool/PickupPool.h"

BIRDTOWN_REGISTER_COMPONENT(PickupPool)
