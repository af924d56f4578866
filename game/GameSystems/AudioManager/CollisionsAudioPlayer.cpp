/*
 * Listens to an ICollisionEnterSource on its own object instead of taking the engine's collision
 * callback itself. Awake looks the source up, OnEnable subscribes and OnDisable lets go. Without
 * such a source nothing is subscribed, and a sound comes only from a direct call to
 * PlayCollisionSound or PlayImpact.
 */
#include "GameSystems/AudioManager/CollisionsAudioPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CollisionsAudioPlayer)

void CollisionsAudioPlayer::Serialize(Engine::Archive& archive)
{
    archive.Field("_collisionSound", _collisionSound);
    archive.Field("_minTimeBetweenSounds", _gate.MinTimeBetweenSounds);
    archive.Field("_impulseThreshold", _gate.ImpulseThreshold);
}

void CollisionsAudioPlayer::Awake()
{
    _pickup = GetComponent<ICollisionEnterSource>();
}

void CollisionsAudioPlayer::OnEnable()
{
    if (_pickup != nullptr)
        _connection =
            _pickup->CollisionEntered().Subscribe([this](const Engine::Collision& c) { PlayCollisionSound(c); });
}

void CollisionsAudioPlayer::OnDisable()
{
    _connection.Reset();
}

void CollisionsAudioPlayer::PlayCollisionSound(const Engine::Collision& collision)
{
    // A collision without contacts has no point to read, so the object's own position stands in.
    Engine::Vector3 point = collision.ContactCount() > 0 ? collision.GetContact(0).point : GetTransform().GetPosition();
    PlayImpact(collision.impulse, point);
}

bool CollisionsAudioPlayer::PlayImpact(const Engine::Vector3& impulse, const Engine::Vector3& contactPoint)
{
    if (!_gate.Pass(GetWorld().GetTime().GameTime(), impulse))
        return false;
    if (_audioManager != nullptr)
        _audioManager->PlaySound(_collisionSound, contactPoint);
    return true;
}
