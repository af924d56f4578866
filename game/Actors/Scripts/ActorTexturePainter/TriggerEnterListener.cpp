/*
 * Registers the component; the relaying itself is inline in the header.
 */
#include "Actors/Scripts/ActorTexturePainter/TriggerEnterListener.h"

BIRDTOWN_REGISTER_COMPONENT(TriggerEnterListener)
