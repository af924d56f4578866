/*
 * Walks the loaded scenes and keeps a reference to each particle system found with collision
 * enabled, in a serialized list.
 */
#include "GeneralTools/DevTools/FindCollisionParticles.h"

#include "engine/core/Scene.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(FindCollisionParticles)

void FindCollisionParticles::Serialize(Engine::Archive& archive)
{
    archive.Field("collidingParticles", collidingParticles);
}

void FindCollisionParticles::Find()
{
    // Emptied first, so a repeated search neither lists a system twice nor keeps one whose
    // collision has been turned off.
    collidingParticles.clear();
    for (Engine::Scene* scene : GetRuntime().Scenes().LoadedScenes())
        for (Engine::ParticleSystem* system : scene->FindObjectsOfType<Engine::ParticleSystem>())
            if (system->Collision.Enabled)
                collidingParticles.emplace_back(system);
}
