/*
 * Registers the sniper module; its behaviour comes from the balance templates.
 */
#include "Police/Modules/MayhemSniperBalanceModule.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemSniperBalanceModule)
