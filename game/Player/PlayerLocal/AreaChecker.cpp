/*
 * Only registers the component class; there are no methods to define.
 */
#include "Player/PlayerLocal/AreaChecker.h"

BIRDTOWN_REGISTER_COMPONENT(AreaChecker)
