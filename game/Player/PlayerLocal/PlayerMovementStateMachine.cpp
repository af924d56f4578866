/*
 * Registers PlayerMovementStateMachine as a component; it adds no behaviour of its own.
 */
#include "Player/PlayerLocal/PlayerMovementStateMachine.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerMovementStateMachine)
