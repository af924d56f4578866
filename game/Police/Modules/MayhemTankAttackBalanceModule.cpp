/*
 * Registers the tank attack module; the balance template drives its rows.
 */
#include "Police/Modules/MayhemTankAttackBalanceModule.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemTankAttackBalanceModule)
