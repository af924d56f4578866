/*
 * Registers a marker component that holds no data of its own.
 */
#include "Player/PlayerLocal/IdleTrigger.h"

BIRDTOWN_REGISTER_COMPONENT(IdleTrigger)
