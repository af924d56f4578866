/*
 * Hands particle collision points to the struck prop's painter. The system found in Awake supplies
 * the collision event while the component is enabled, and the handler reads that object's hits
 * into a reused buffer and filters by type before painting.
 */
#include "Interactables/GenericPaintable/GenericPaintParticle.h"

#include "Interactables/GenericPaintable/GenericPaintable.h"
#include "Interactables/GenericPaintable/GenericPainter.h"

#include "engine/core/GameObject.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(GenericPaintParticle)

void GenericPaintParticle::Serialize(Engine::Archive& archive)
{
    archive.Field("_compatibleTypes", _compatibleTypes);
    archive.Field("_maxEventsPerCollision", _maxEventsPerCollision);
    archive.Field("_size", _size);
    archive.Field("_hardness", _hardness);
}

void GenericPaintParticle::Awake()
{
    _ps = GetComponent<Engine::ParticleSystem>();
    _collisionEvents.reserve(16);
}

void GenericPaintParticle::OnEnable()
{
    if (Engine::ParticleSystem* ps = _ps.Get())
        _collisionConnection =
            ps->OnParticleCollision.Subscribe([this](Engine::GameObject& other) { OnParticleCollision(other); });
}

void GenericPaintParticle::OnDisable()
{
    _collisionConnection.Reset();
}

void GenericPaintParticle::OnParticleCollision(Engine::GameObject& other)
{
    Engine::ParticleSystem* ps = _ps.Get();
    if (ps == nullptr)
        return;
    const int count = ps->GetCollisionEvents(other, _collisionEvents);
    auto* paintable = other.GetComponent<GenericPaintable>();
    // An empty type list matches nothing, so such a component paints nothing.
    if (paintable == nullptr || paintable->Painter() == nullptr ||
        std::find(_compatibleTypes.begin(), _compatibleTypes.end(), paintable->PaintableType()) ==
            _compatibleTypes.end())
        return;
    // With 8 events and a limit of 5 the first five are painted; a limit of 0 or less paints none.
    const int painted = std::min(count, _maxEventsPerCollision);
    for (int i = 0; i < painted; ++i)
        paintable->Painter()->Draw(*paintable, _collisionEvents[i].intersection, _size, _hardness);
}
