/*
 * Copies the rig's whole rotation but not its position, and leaves the object's rotation alone
 * when no rig is linked.
 */
#include "Player/PlayerLocal/DownPointFixRotation.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DownPointFixRotation)

void DownPointFixRotation::Serialize(Engine::Archive& archive)
{
    archive.Field("_playerRig", _playerRig);
}

void DownPointFixRotation::Update()
{
    if (const Engine::Transform* rig = _playerRig.Get())
        GetTransform().SetRotation(rig->GetRotation());
}
