/*
 * Turns a batch of particle hits into one sound request per fast hit, placed at the hit's world
 * position.
 */
#include "GameSystems/AudioManager/ParticleSound.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ParticleSound)

void ParticleSound::Serialize(Engine::Archive& archive)
{
    archive.Field("_onCollisionSound", _onCollisionSound);
}

int ParticleSound::OnParticleHits(std::span<const ParticleHit> hits)
{
    if (_onCollisionSound == nullptr || _audioManager == nullptr)
        return 0;
    int played = 0;
    // The comparison is strict: velocity (0, 3, 0) has magnitude 3 and stays silent, (0, 3.1, 0)
    // sounds.
    for (const ParticleHit& hit : hits)
        if (Engine::Magnitude(hit.Velocity) > MinSpeed)
        {
            _audioManager->PlaySound(_onCollisionSound, hit.Intersection);
            ++played;
        }
    return played;
}
