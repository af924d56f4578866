/*
 * Registers a marker component that has no state and runs nothing.
 */
#include "Player/PlayerLocal/HandIsDownTrigger.h"

BIRDTOWN_REGISTER_COMPONENT(HandIsDownTrigger)
