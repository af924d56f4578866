#include "GameSystems/AudioManager/CollisionSoundPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/serialization/Archive.h"

#if __has_include("engine/physics/Collision.h")
#include "engine/physics/Collision.h"
#define BIRDTOWN_HAS_COLLISION 1
#endif

BIRDTOWN_REGISTER_COMPONENT(CollisionSoundPlayer)

void CollisionSoundPlayer::Serialize(Engine::Archive& archive)
{
    archive.Field("_collisionSound", _collisionSound);
    archive.Field("_minTimeBetweenSounds", _gate.MinTimeBetweenSounds);
    archive.Field("_impulseThreshold", _gate.ImpulseThreshold);
}

void CollisionSoundPlayer::OnCollisionEnter([[maybe_unused]] const Engine::Collision& collision)
{
#ifdef BIRDTOWN_HAS_COLLISION
    PlayImpact(collision.impulse);
#endif
}

bool CollisionSoundPlayer::PlayImpact(const Engine::Vector3& impulse)
{
    if (!_gate.Pass(GetRuntime().GetTime().GameTime(), impulse))
        return false;
    // A full pool means this knock is not heard; the cooldown has restarted all the same.
    if (_audioManager != nullptr)
        _audioManager->PlaySound(_collisionSound, GetTransform().GetPosition());
    return true;
}
