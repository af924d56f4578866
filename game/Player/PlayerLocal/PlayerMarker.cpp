/*
 * Registers PlayerMarker as a component; it adds no behaviour of its own.
 */
#include "Player/PlayerLocal/PlayerMarker.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerMarker)
