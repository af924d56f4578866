/*
 * Turns each hit of an impact component into one burst of a single, reused particle system. Awake
 * looks for the component on its own object if none is set, and without one the visual stays idle.
 * OnHit places the system, sizes its first burst and plays it.
 */
#include "GrabSystem/CollisionFeedback/HitImpactVisual.h"

#include "GrabSystem/CollisionFeedback/HitImpactBase.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(HitImpactVisual)

void HitImpactVisual::Awake()
{
    if (_hitImpactComponent.Get() == nullptr)
        _hitImpactComponent = GetComponent<HitImpactBase>();
    if (HitImpactBase* impact = _hitImpactComponent.Get())
        _hitConnection = impact->Hit.Subscribe([this](const Engine::Collision& collision) { OnHit(collision); });
}

void HitImpactVisual::OnDestroy()
{
    _hitConnection = {};
}

void HitImpactVisual::OnHit(const Engine::Collision& collision)
{
    Engine::ParticleSystem* particles = _particleSystem.Get();
    if (particles == nullptr)
    {
        Engine::Log::Warning("HitImpactVisual component has no ParticleSystem specified and basically does nothing!");
        return;
    }
    // Without a contact there is neither a point nor a normal to place the burst by.
    if (collision.ContactCount() == 0)
        return;
    const Engine::ContactPoint& contact = collision.GetContact(0);
    // The contact's world point is written as a local position, which agrees only while the system
    // has no parent that moves, turns or scales it.
    particles->GetTransform().SetLocalPositionAndRotation(contact.point,
                                                          Engine::LookRotation(contact.normal, Engine::Vectors::Up));
    auto& bursts = particles->Emission.Bursts;
    if (bursts.empty())
        bursts.emplace_back();
    // Only the first burst is rewritten; further ones keep their settings.
    bursts[0].Time = 0.0f;
    // At the default count an impulse of 5 gives 5 * 0.1 * 30 = 15 particles; one of 0.1 rounds to
    // none.
    bursts[0].Count =
        static_cast<int>(std::lround(Engine::Magnitude(collision.impulse) * 0.1f * static_cast<float>(_count)));
    particles->Play(true);
}

void HitImpactVisual::Serialize(Engine::Archive& archive)
{
    archive.Field("_hitImpactComponent", _hitImpactComponent);
    archive.Field("_particleSystem", _particleSystem);
    archive.Field("_count", _count);
}
