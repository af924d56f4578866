/*
 * Registers the rifle module; its behaviour comes from the balance templates.
 */
#include "Police/Modules/MayhemRifleBalanceModule.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemRifleBalanceModule)
