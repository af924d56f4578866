#pragma once
// Makes a duck vanish in a puff of feathers when the scene tells it to: the puff plays at the duck's effect
// point and the duck switches off, unless it has respawn points, in which case it stays where it is. Scene
// component on the duck; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class ParticleSystem;
class Transform;
} // namespace Engine

class DuckPuff final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Puff();
    // For wiring in scene data: the same as Puff.
    void Receive() { Puff(); }

private:
    Engine::Ref<Engine::ParticleSystem> _particles;
    Engine::Ref<Engine::Transform> _fxPoint;
    std::vector<Engine::Ref<Engine::Transform>> _respawnPoints;
};
