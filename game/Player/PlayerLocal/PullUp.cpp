/*
 * Registers PullUp as a component; it adds no behaviour of its own.
 */
#include "Player/PlayerLocal/PullUp.h"

BIRDTOWN_REGISTER_COMPONENT(PullUp)
