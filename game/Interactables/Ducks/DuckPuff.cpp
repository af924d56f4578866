/*
 * Moves the wired particle system to the effect point, plays it there, then switches the duck off.
 */
#include "Interactables/Ducks/DuckPuff.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DuckPuff)

void DuckPuff::Serialize(Engine::Archive& archive)
{
    archive.Field("_particles", _particles);
    archive.Field("_fxPoint", _fxPoint);
    archive.Field("_respawnPoints", _respawnPoints);
}

void DuckPuff::Puff()
{
    // A duck that is already off does not puff again.
    if (!GetGameObject().ActiveSelf())
        return;
    if (Engine::ParticleSystem* particles = _particles.Get())
    {
        if (Engine::Transform* point = _fxPoint.Get())
            particles->GetTransform().SetPosition(point->GetPosition());
        particles->GetGameObject().SetActive(true);
        particles->Play(true);
    }
    // Only whether the list is empty counts here; the points themselves are not visited.
    if (_respawnPoints.empty())
        GetGameObject().SetActive(false);
}
