/*
 * Turns trigger contacts of the player's colliders into one enter and one exit event that carry
 * the platform's body. The count of colliders inside decides when each is sent, and disabling the
 * area sends any exit still due.
 */
#include "Interactables/MovingPlatform/MovingPlatformArea.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MovingPlatformArea)

void MovingPlatformArea::Serialize(Engine::Archive& archive)
{
    archive.Field("platform", _platform);
}

bool MovingPlatformArea::IsPlayer(Engine::Collider& collider)
{
    Engine::Rigidbody* body = collider.GetAttachedRigidbody();
    return body != nullptr && body->GetGameObject().GetComponent<Velmora::VR::Locomotion::Locomotion>() != nullptr;
}

void MovingPlatformArea::OnTriggerEnter(Engine::Collider& other)
{
    if (!IsPlayer(other))
        return;
    // Only the first collider announces the platform: 0 to 1 sends the event, 1 to 2 does not.
    if (_playerColliders++ == 0 && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformEntered(_platform.Get());
}

void MovingPlatformArea::OnTriggerExit(Engine::Collider& other)
{
    // An exit that arrives after OnDisable has reset the count is ignored, so the count never goes
    // below zero.
    if (!IsPlayer(other) || _playerColliders == 0)
        return;
    if (--_playerColliders == 0 && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformExit(_platform.Get());
}

void MovingPlatformArea::OnDisable()
{
    // Sent here because the exits of colliders still inside would find a count of zero.
    if (_playerColliders > 0 && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformExit(_platform.Get());
    _playerColliders = 0;
}
