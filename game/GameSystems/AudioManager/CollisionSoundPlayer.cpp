/*
 * Passes a collision's impulse and the current game time to an ImpactSoundGate and asks for a
 * sound at the object's position when the gate lets it through. The gate's two limits are saved as
 * fields of this component.
 */
#include "GameSystems/AudioManager/CollisionSoundPlayer.h"

#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CollisionSoundPlayer)

void CollisionSoundPlayer::Serialize(Engine::Archive& archive)
{
    archive.Field("_collisionSound", _collisionSound);
    archive.Field("_minTimeBetweenSounds", _gate.MinTimeBetweenSounds);
    archive.Field("_impulseThreshold", _gate.ImpulseThreshold);
}

void CollisionSoundPlayer::OnCollisionEnter(const Engine::Collision& collision)
{
    PlayImpact(collision.impulse);
}

bool CollisionSoundPlayer::PlayImpact(const Engine::Vector3& impulse)
{
    if (!_gate.Pass(GetWorld().GetTime().GameTime(), impulse))
        return false;
    // A full pool means this knock is not heard; the cooldown has restarted all the same.
    if (_audioManager != nullptr)
        _audioManager->PlaySound(_collisionSound, GetTransform().GetPosition());
    // Reports the gate's verdict, so it is true even if no source was free.
    return true;
}
