/*
 * Registers the component, which adds no behaviour or serialized fields of its own.
 */
#include "Player/PlayerLocal/Climb.h"

BIRDTOWN_REGISTER_COMPONENT(Climb)
