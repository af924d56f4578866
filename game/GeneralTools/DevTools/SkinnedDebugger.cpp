/*
 * Registers the marker component, so that it can be found by type.
 */
#include "GeneralTools/DevTools/SkinnedDebugger.h"

BIRDTOWN_REGISTER_COMPONENT(SkinnedDebugger)
