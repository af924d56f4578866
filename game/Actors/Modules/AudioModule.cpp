/*
 * Registers AudioModule as a component; its methods are inline in the header.
 */
#include "Actors/Modules/AudioModule.h"

#include "GameSystems/AudioManager/AudioManager.h"

BIRDTOWN_REGISTER_COMPONENT(AudioModule)
