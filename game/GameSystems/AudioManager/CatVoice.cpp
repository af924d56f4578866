/*
 * Registers the component type, whose handlers are empty and inline in the header.
 */
#include "GameSystems/AudioManager/CatVoice.h"

BIRDTOWN_REGISTER_COMPONENT(CatVoice)
