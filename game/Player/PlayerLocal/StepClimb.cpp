/*
 * Registers StepClimb as a component; it adds no behaviour of its own.
 */
#include "Player/PlayerLocal/StepClimb.h"

BIRDTOWN_REGISTER_COMPONENT(StepClimb)
