/*
 * Registers a marker component; it adds no behaviour to its object.
 */
#include "Player/PlayerLocal/InFrontHandTrigger.h"

BIRDTOWN_REGISTER_COMPONENT(InFrontHandTrigger)
