#pragma once
// An authoring aid: lists the particle systems of the loaded scenes whose collision module is on, so their
// cost can be reviewed in one place. Called from tools; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class ParticleSystem;
}

class FindCollisionParticles final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    // Replaces the list with the active systems of every loaded scene, scene by scene in hierarchy order.
    void Find();

    std::vector<Engine::Ref<Engine::ParticleSystem>> collidingParticles;
};
