/*
 * Fires several deviated rays per shot, each through the base hit handling. The loop sits inside
 * FireRays, so one shot still costs one round, one cooldown and one recoil. Each ray's tracer
 * comes from a list used in rotation.
 */
#include "Weapons/Guns/MultishotGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(MultishotGun)

void MultishotGun::Serialize(Engine::Archive& archive)
{
    Gun::Serialize(archive);
    archive.Field("_numOfShots", _numOfShots);
    archive.Field("_spread", _spread);
    archive.Field("_projectilesFX", _projectilesFX);
}

void MultishotGun::FireRays(const Engine::Vector3& forward)
{
    for (int32_t i = 0; i < _numOfShots; ++i)
    {
        // Adds a random offset of length _spread. With a unit forward and a spread of 0.1, a ray
        // strays at most about 5.7 degrees.
        const Engine::Vector3 deviated = forward + Engine::Random::OnUnitSphere() * _spread;
        const float length = Engine::Magnitude(deviated);
        // Scaled back to length one for HandleHitting; the threshold avoids dividing by almost
        // zero when the offset cancels forward.
        HandleHitting(length > 1e-5f ? deviated / length : Engine::Vector3(0.0f));
    }
}

void MultishotGun::PlayProjectileFX(const Engine::Vector3& targetPos)
{
    if (_projectilesFX.empty())
        return;
    // Steps on before use and wraps: with three tracers, index 2 is followed by 0.
    _currentProjectileIndex = (_currentProjectileIndex + 1) % static_cast<int32_t>(_projectilesFX.size());
    Engine::ParticleSystem* tracer = _projectilesFX[static_cast<size_t>(_currentProjectileIndex)].Get();
    if (tracer == nullptr)
        return;
    Engine::Transform& t = tracer->GetTransform();
    if (t.GetParent() == &GetTransform())
        t.SetParent(nullptr, true);
    Engine::Transform* origin = _shotOrigin.Get();
    tracer->GetGameObject().SetActive(false);
    t.SetPosition(origin != nullptr ? origin->GetPosition() : GetTransform().GetPosition());
    tracer->GetGameObject().SetActive(true);
    tracer->Play(true);
    Engine::Ref<Engine::Transform> target(&t);
    GetRuntime()
        .Tweens()
        .To([target] { return target ? target->GetPosition() : Engine::Vector3(0.0f); },
            [target](Engine::Vector3 p)
            {
                if (target)
                    target->SetPosition(p);
            },
            targetPos, 0.1f)
        .SetTarget(&t);
}
