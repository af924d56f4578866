/*
 * Registers a component without data or behaviour, whose presence is the information.
 */
#include "GameSystems/AudioManager/MetalBulletMarker.h"

BIRDTOWN_REGISTER_COMPONENT(MetalBulletMarker)
