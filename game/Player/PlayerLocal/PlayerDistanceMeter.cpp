/*
 * Finds the player's rig once in Awake, then compares squared distances in FixedUpdate and stores
 * both the distance and the near flag for its getters.
 */
#include "Player/PlayerLocal/PlayerDistanceMeter.h"

#include "Player/LocomotionSystem/LocomotionRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerDistanceMeter)

void PlayerDistanceMeter::Serialize(Engine::Archive& archive)
{
    archive.Field("_distance", _distance);
    archive.Field("IsPlayerNear", _isPlayerNear);
}

void PlayerDistanceMeter::Awake()
{
    // Without a rig in the scene the reference stays null, and FixedUpdate then leaves the last
    // stored values alone.
    if (auto* rig = GetScene().FindObjectOfType<Velmora::VR::Locomotion::LocomotionRig>())
        _playerTransform = &rig->GetTransform();
    _nearPlayerDistanceSquared = NearDistanceToPlayer * NearDistanceToPlayer;
}

void PlayerDistanceMeter::FixedUpdate()
{
    const Engine::Transform* player = _playerTransform.Get();
    if (player == nullptr)
        return;
    // Kept squared to save a root: 2 m apart stores 4, which is within 9, while 4 m stores 16.
    _distance = Engine::SqrMagnitude(player->GetPosition() - GetTransform().GetPosition());
    _isPlayerNear = _distance <= _nearPlayerDistanceSquared;
}
