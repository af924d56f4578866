/*
 * Registers the pond marker as a component; it has nothing to serialise.
 */
#include "Interactables/Ducks/PondTag.h"

BIRDTOWN_REGISTER_COMPONENT(PondTag)
