#include "game/NPC/Support/PlayerRigStandIn.h"

namespace NpcTestParts
{
BIRDTOWN_REGISTER_COMPONENT(PlayerRigStandIn)
}
