/*
 * Only registers the marker component, which has no behaviour of its own.
 */
#include "Interactables/Polaroid/SideCamera/SideCameraPoint.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SideCameraPoint)
