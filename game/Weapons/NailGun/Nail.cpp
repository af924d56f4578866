/*
 * Takes a nail through three conditions: flying under physics, stuck and following a target, and
 * stuck with the target gone. SetupNail starts a flight from any of them, FixedUpdate looks for a
 * contact and hands it to Stuck, and LateUpdate then carries the nail along using the relative
 * pose stored there. _isStuck decides which of the two updates does its work, so they never both
 * act on one nail.
 */
#include "Weapons/NailGun/Nail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(Nail)

void Nail::Serialize(Engine::Archive& archive)
{
    archive.Field("_rb", _rb);
    archive.Field("_hitLayers", _hitLayers);
    archive.Field("_hitFX", _hitFX);
}

void Nail::Awake()
{
    _stuckMask = Engine::LayerMask::GetMask(*this, {"Decorations", "Character"});
    for (Engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<Engine::Renderer>(true))
        _renderers.emplace_back(renderer);
}

void Nail::CollectColliders()
{
    // The flag, not an empty list, marks the search as done, so a nail without colliders is not
    // searched again at each launch.
    if (_collidersKnown)
        return;
    _collidersKnown = true;
    for (Engine::Collider* col : GetGameObject().GetComponentsInChildren<Engine::Collider>(true))
        _colliders.emplace_back(col);
}

void Nail::SetCollidersEnabled(bool enabled)
{
    for (const Engine::Ref<Engine::Collider>& col : _colliders)
        if (Engine::Collider* c = col.Get())
            c->SetEnabled(enabled);
}

void Nail::SetHidden(bool hidden)
{
    if (_hidden == hidden)
        return;
    _hidden = hidden;
    // Only drawing is switched off; the object stays active, so LateUpdate can show the nail
    // again.
    for (const Engine::Ref<Engine::Renderer>& renderer : _renderers)
        if (Engine::Renderer* r = renderer.Get())
            r->SetForceRenderingOff(hidden);
}

void Nail::SetupNail(const Engine::Transform& shootingPosition, float shootForce)
{
    CollectColliders();
    SetCollidersEnabled(true);
    _isStuck = false;
    _target = nullptr;
    SetHidden(false);
    GetTransform().SetParent(nullptr, true);
    Engine::Rigidbody* rb = _rb.Get();
    // The nail may be taken in mid-flight, so it is kinematic while transform and body get the
    // same pose; its old velocities are then cleared, or they would add to the new launch.
    if (rb != nullptr)
        rb->SetIsKinematic(true);
    GetTransform().SetPositionAndRotation(shootingPosition.GetPosition(), shootingPosition.GetRotation());
    if (rb != nullptr)
    {
        rb->SetPosition(shootingPosition.GetPosition());
        rb->SetRotation(shootingPosition.GetRotation());
        rb->SetIsKinematic(false);
        rb->SetVelocity(Engine::Vector3(0.0f));
        rb->SetAngularVelocity(Engine::Vector3(0.0f));
        rb->AddForce(shootingPosition.Forward() * shootForce);
    }
}

void Nail::FixedUpdate()
{
    if (_isStuck)
        return;
    // At most three colliders come back, the size of _cachedCols. _hitLayers filters the query,
    // and _stuckMask then picks the ones that can hold a nail.
    const int found =
        Engine::Physics::OverlapSphereNonAlloc(*this, GetTransform().GetPosition(), 0.01f, _cachedCols, {_hitLayers});
    for (int i = 0; i < found; ++i)
    {
        Engine::Collider* col = _cachedCols[i];
        if (col != nullptr && Engine::LayerMask::Contains(_stuckMask, col->GetGameObject().GetLayer()))
        {
            Stuck(*col);
            return;
        }
    }
}

void Nail::Stuck(Engine::Collider& col)
{
    SetCollidersEnabled(false);
    if (Engine::ParticleSystem* fx = _hitFX.Get())
        fx->Play();
    _isStuck = true;

    // The nail follows what it hit instead of becoming its child: a child would be destroyed with its
    // parent and lost to the ring, and would take on the parent's scale.
    Engine::Transform& target = col.GetTransform();
    const Engine::Quaternion inverse = Engine::Inverse(target.GetRotation());
    _target = &target;
    // Stored in the target's own frame, without scale. With the target at (2,0,0) turned 180
    // degrees about Y and the nail at (3,0,0), the offset is (-1,0,0); if the target later stands
    // unrotated at (5,0,0), LateUpdate puts the nail at (4,0,0).
    _offset = inverse * (GetTransform().GetPosition() - target.GetPosition());
    _rotation = inverse * GetTransform().GetRotation();

    if (Engine::Rigidbody* body = col.GetGameObject().GetComponentInParent<Engine::Rigidbody>(true);
        body != nullptr && !body->IsKinematic())
        body->AddForce(GetTransform().Forward(), Engine::ForceMode::VelocityChange);
    // From here LateUpdate writes the pose, so the simulation must not move the body as well.
    if (Engine::Rigidbody* rb = _rb.Get())
        rb->SetIsKinematic(true);
}

void Nail::LateUpdate()
{
    if (!_isStuck)
        return;
    Engine::Transform* target = _target.Get();
    if (target == nullptr || target->GetGameObject().IsPendingDestroy())
    {
        // What it was stuck in is gone: the nail stays where it was until the ring hands it out again.
        _target = nullptr;
        // _isStuck stays true, so the hidden nail makes no contact tests until SetupNail resets
        // it.
        SetHidden(true);
        return;
    }
    SetHidden(!target->GetGameObject().ActiveInHierarchy());
    const Engine::Quaternion rotation = target->GetRotation();
    GetTransform().SetPositionAndRotation(target->GetPosition() + rotation * _offset, rotation * _rotation);
}
