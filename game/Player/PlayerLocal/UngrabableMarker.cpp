/*
 * Registers a component that carries no data; its presence is the message.
 */
#include "Player/PlayerLocal/UngrabableMarker.h"

BIRDTOWN_REGISTER_COMPONENT(UngrabableMarker)
