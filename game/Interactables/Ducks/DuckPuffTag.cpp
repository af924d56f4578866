/*
 * Registers the duck marker as a component; it has nothing to serialise.
 */
#include "Interactables/Ducks/DuckPuffTag.h"

BIRDTOWN_REGISTER_COMPONENT(DuckPuffTag)
