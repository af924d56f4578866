/*
 * Only registers the marker type, so that scenes can carry it.
 */
#include "UI/HUD/DebugPauseHandler.h"

BIRDTOWN_REGISTER_COMPONENT(DebugPauseHandler)
