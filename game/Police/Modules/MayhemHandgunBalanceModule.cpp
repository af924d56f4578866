/*
 * Registers the handgun module; its behaviour comes from the balance templates.
 */
#include "Police/Modules/MayhemHandgunBalanceModule.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemHandgunBalanceModule)
