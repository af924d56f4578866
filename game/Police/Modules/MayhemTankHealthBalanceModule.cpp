/*
 * Registers the tank health module; the balance template drives its rows.
 */
#include "Police/Modules/MayhemTankHealthBalanceModule.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemTankHealthBalanceModule)
