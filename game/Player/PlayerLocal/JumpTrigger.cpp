/*
 * Registers the jump zone component and stores its direction under the key JumpDirection.
 */
#include "Player/PlayerLocal/JumpTrigger.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(JumpTrigger)

void JumpTrigger::Serialize(Engine::Archive& archive)
{
    archive.Field("JumpDirection", Direction);
}
