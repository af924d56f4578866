/*
 * Registers the component, whose behaviour comes from its base template.
 */
#include "Police/Drones/MayhemDroneSpeedBalanceModule.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemDroneSpeedBalanceModule)
