#pragma once
// Paints with a particle system's collisions: each time its particles strike an object that carries a
// compatible GenericPaintable, up to `_maxEventsPerCollision` of that step's hits are painted through the
// prop's painter (only the last shows in a frame). On the particle system's object; main thread only.

#include "Interactables/GenericPaintable/GenericPaintableType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

#include <vector>

class GenericPaintParticle final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetDrawSize(float size) { _size = size; }
    void OnParticleCollision(Engine::GameObject& other);

private:
    std::vector<GenericPaintableType> _compatibleTypes;
    int _maxEventsPerCollision = 5;
    float _size = 1.0f;
    float _hardness = 0.05f;

    Engine::Ref<Engine::ParticleSystem> _ps;
    std::vector<Engine::ParticleCollisionEvent> _collisionEvents;
    Engine::ScopedConnection _collisionConnection;
};
