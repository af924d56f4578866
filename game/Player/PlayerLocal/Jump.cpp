/*
 * Registers a marker component without fields, callbacks or saved data.
 */
#include "Player/PlayerLocal/Jump.h"

BIRDTOWN_REGISTER_COMPONENT(Jump)
