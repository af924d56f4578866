/*
 * Connects a collider component to the physics world of its scene and answers queries against that
 * one shape. Enabling adds the collider to the world, while disabling, destroying or destructing
 * removes it if it is still in one. The link lives in the ColliderState, whose world pointer is
 * tested before each call to the world. Queries get their geometry through CurrentShape, so they
 * also work on a collider that is not registered.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

namespace
{
Detail::WorldShape CurrentShape(const Collider& collider)
{
    // A registered collider uses the world's cached shape, and SyncTransforms has to run first or
    // moves made since the last sync would be missed. Without a world the shape is built on the
    // spot from the transform.
    Detail::ColliderState& state = Detail::StateOf(collider);
    if (state.world != nullptr)
    {
        state.world->SyncTransforms();
        return state.worldShape;
    }
    Vector3 position;
    Quaternion rotation;
    collider.GetTransform().GetPositionAndRotation(position, rotation);
    return Detail::MakeWorldShape(collider.DescribeShape(), nullptr, position, rotation,
                                  collider.GetTransform().GetLossyScale());
}
} // namespace

Collider::Collider() : _state(std::make_unique<Detail::ColliderState>()) {}

Collider::~Collider()
{
    // The subclass part is already gone at this point, so the removal must not depend on
    // DescribeShape.
    if (_state->world != nullptr)
        _state->world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger)
{
    if (_isTrigger == isTrigger)
        return;
    // Stored before the world is told, so that ColliderChanged finds the new value.
    _isTrigger = isTrigger;
    if (_state->world != nullptr)
        _state->world->ColliderChanged(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    return _state->body != nullptr ? _state->body->owner : nullptr;
}

ArticulationBody* Collider::GetAttachedArticulationBody() const
{
    return _state->link != nullptr ? _state->link->owner : nullptr;
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material)
{
    _material = std::move(material);
}

PhysicMaterial& Collider::GetMaterial()
{
    // Copies on write. With two colliders sharing one material the count is 2, so the first call
    // clones it; the count of the original drops to 1 and the second collider then edits it in
    // place. A shared pointer held elsewhere also forces a copy.
    if (!_material)
        _material = std::make_shared<PhysicMaterial>();
    else if (_material.use_count() > 1)
        _material = std::make_shared<PhysicMaterial>(*_material);
    return *_material;
}

Bounds Collider::GetBounds() const
{
    return CurrentShape(*this).bounds;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const
{
    return Detail::ClosestPointOnShape(CurrentShape(*this), position);
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const
{
    Vector3 unit = Normalize(direction);
    // The negated comparison also turns away a NaN distance. An infinite distance passes and is
    // cut to 1e5 below.
    if (SqrMagnitude(unit) == 0.0f || !(maxDistance >= 0.0f))
        return false;
    Detail::WorldShape shape = CurrentShape(*this);
    Detail::ShapeHit shapeHit;
    bool backfaces = _state->world != nullptr && _state->world->System().QueriesHitBackfaces();
    if (!Detail::RayShape(shape, origin, unit, std::min(maxDistance, 1e5f), backfaces, shapeHit))
        return false;
    // Written only on a hit, so a miss leaves the caller's record untouched.
    hit = RaycastHit{};
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = GetAttachedRigidbody();
    hit.point = shapeHit.point;
    hit.normal = shapeHit.normal;
    hit.distance = shapeHit.distance;
    hit.triangleIndex = shapeHit.triangle;
    // Barycentric and texture coordinates exist only for a triangle of a mesh; other shapes keep
    // the defaults.
    if (shapeHit.triangle >= 0 && shape.meshData != nullptr)
    {
        hit.barycentricCoordinate = shapeHit.barycentric;
        hit.textureCoord = shape.meshData->InterpolateUv(shapeHit.triangle, shapeHit.barycentric);
    }
    return true;
}

void Collider::OnEnable()
{
    PhysicsSystem* system = GetRuntime().GetSubsystem<PhysicsSystem>();
    if (system == nullptr)
    {
        Log::Warning("[Collider] '{}' has no physics: the runtime has no PhysicsSystem", GetGameObject().GetName());
        return;
    }
    system->WorldFor(GetScene()).AddCollider(*this);
}

void Collider::OnDisable()
{
    if (_state->world != nullptr)
        _state->world->RemoveCollider(*this);
}

void Collider::OnDestroy()
{
    if (_state->world != nullptr)
        _state->world->RemoveCollider(*this);
}

void Collider::ShapeChanged()
{
    // Nothing is rebuilt here, so setters can be called in a row.
    _state->needsRebuild = true;
    _state->MarkChanged();
}

void Collider::Serialize(Archive& archive)
{
    archive.Field("isTrigger", _isTrigger);
    if (archive.IsReading())
    {
        if (archive.Has("material"))
        {
            // Reading makes a new material for this collider, so sharing between colliders is not
            // restored. A null material is never written.
            PhysicMaterial material;
            archive.Field("material", material);
            _material = std::make_shared<PhysicMaterial>(material);
        }
    }
    else if (_material)
        archive.Field("material", *_material);
}

} // namespace Engine
