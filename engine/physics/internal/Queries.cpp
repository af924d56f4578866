// The world's queries: rays, sweeps and overlaps against the query tree of collider bounds, with
// the exact shape tests of QueryGeometry. Any thread under the shared lock; main-thread queries
// first pick up what moved.

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>
#include <functional>
#include <mutex>

namespace Engine
{

using namespace Detail;

void PhysicsWorld::SyncBeforeQuery() const
{
    if (_impl->system.AutoSyncTransforms() && _impl->system.IsMainThread() && !_impl->stepping)
        const_cast<PhysicsWorld*>(this)->SyncTransforms();
}

namespace
{

struct LeafVisitor : btDbvt::ICollide
{
    std::function<void(ColliderState&)> Visit;
    void Process(const btDbvtNode* leaf) override { Visit(*static_cast<ColliderState*>(leaf->data)); }
};

bool Accepts(const ColliderState& state, const QueryParameters& parameters, bool triggers)
{
    if (state.owner == nullptr || ((parameters.layerMask >> state.layer) & 1) == 0)
        return false;
    return triggers || !state.trigger;
}

RaycastHit MakeHit(const ColliderState& state, const ShapeHit& shapeHit)
{
    RaycastHit hit;
    hit.collider = state.owner;
    if (state.body != nullptr)
        hit.rigidbody = state.body->owner;
    if (state.link != nullptr)
        hit.articulationBody = state.link->owner;
    hit.point = shapeHit.point;
    hit.normal = shapeHit.normal;
    hit.distance = shapeHit.distance;
    hit.triangleIndex = shapeHit.triangle;
    if (shapeHit.triangle >= 0 && state.mesh)
    {
        hit.barycentricCoordinate = shapeHit.barycentric;
        hit.textureCoord = state.mesh->mesh->InterpolateUv(shapeHit.triangle, shapeHit.barycentric);
    }
    return hit;
}

} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           const QueryParameters& parameters, RaycastHit* hit) const
{
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, parameters, hits);
    if (hits.empty())
        return false;
    if (hit != nullptr)
        *hit = hits.front();
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              const QueryParameters& parameters, std::vector<RaycastHit>& hits) const
{
    Vector3 unit = Normalize(direction);
    if (SqrMagnitude(unit) == 0.0f || !(maxDistance >= 0.0f))
        return;
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    float length = std::min(maxDistance, 1e5f);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    size_t first = hits.size();
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (!Accepts(state, parameters, triggers))
            return;
        ShapeHit shapeHit;
        if (RayShape(state.worldShape, origin, unit, length, parameters.hitBackfaces, shapeHit))
            hits.push_back(MakeHit(state, shapeHit));
    };
    btDbvt::rayTest(_impl->queryTree.m_root, ToBullet(origin), ToBullet(origin + unit * length), visitor);
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              const QueryParameters& parameters, RaycastHit* hit) const
{
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, maxDistance, parameters, hits);
    if (hits.empty())
        return false;
    if (hit != nullptr)
        *hit = hits.front();
    return true;
}

void PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                 const QueryParameters& parameters, std::vector<RaycastHit>& hits) const
{
    if (!(maxDistance >= 0.0f) || !(radius >= 0.0f))
        return;
    Vector3 unit = Normalize(direction);
    float length = SqrMagnitude(unit) == 0.0f ? 0.0f : std::min(maxDistance, 1e5f);
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    size_t first = hits.size();
    Vector3 end = origin + unit * length;
    Vector3 min = Min(origin, end) - Vector3(radius);
    Vector3 max = Max(origin, end) + Vector3(radius);
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (!Accepts(state, parameters, triggers))
            return;
        ShapeHit shapeHit;
        if (SphereSweepShape(state.worldShape, origin, radius, unit, length, shapeHit))
            hits.push_back(MakeHit(state, shapeHit));
    };
    _impl->queryTree.collideTV(_impl->queryTree.m_root, btDbvtVolume::FromMM(ToBullet(min), ToBullet(max)), visitor);
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b)
              {
                  return a.distance != b.distance
                             ? a.distance < b.distance
                             : a.collider.Get()->GetInstanceID() < b.collider.Get()->GetInstanceID();
              });
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, const QueryParameters& parameters,
                                 std::vector<Collider*>& found) const
{
    if (!(radius >= 0.0f))
        return;
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    std::vector<ColliderState*> states;
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (Accepts(state, parameters, triggers) && SphereOverlapsShape(state.worldShape, center, radius))
            states.push_back(&state);
    };
    _impl->queryTree.collideTV(_impl->queryTree.m_root, btDbvtVolume::FromCR(ToBullet(center), radius), visitor);
    std::sort(states.begin(), states.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (ColliderState* state : states)
        found.push_back(state->owner);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                              const QueryParameters& parameters, std::vector<Collider*>& found) const
{
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    Vector3 half = glm::abs(halfExtents);
    Quaternion rotation = NormalizeQuaternion(orientation);
    Matrix3x3 r = glm::mat3_cast(rotation);
    Vector3 extents(0.0f);
    for (int i = 0; i < 3; ++i)
        extents += glm::abs(r[i]) * half[i];
    std::vector<ColliderState*> states;
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (Accepts(state, parameters, triggers) && BoxOverlapsShape(state.worldShape, center, half, rotation))
            states.push_back(&state);
    };
    _impl->queryTree.collideTV(_impl->queryTree.m_root,
                               btDbvtVolume::FromMM(ToBullet(center - extents), ToBullet(center + extents)), visitor);
    std::sort(states.begin(), states.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (ColliderState* state : states)
        found.push_back(state->owner);
}

void PhysicsWorld::CapsuleCastAll(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                                  float maxDistance, const QueryParameters& parameters,
                                  std::vector<RaycastHit>& hits) const
{
    if (!(maxDistance >= 0.0f) || !(radius >= 0.0f))
        return;
    Vector3 unit = Normalize(direction);
    float length = SqrMagnitude(unit) == 0.0f ? 0.0f : std::min(maxDistance, 1e5f);
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    size_t first = hits.size();
    Vector3 offset = unit * length;
    Vector3 min = Min(Min(point0, point1), Min(point0 + offset, point1 + offset)) - Vector3(radius);
    Vector3 max = Max(Max(point0, point1), Max(point0 + offset, point1 + offset)) + Vector3(radius);
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (!Accepts(state, parameters, triggers))
            return;
        ShapeHit shapeHit;
        if (CapsuleSweepShape(state.worldShape, point0, point1, radius, unit, length, shapeHit))
            hits.push_back(MakeHit(state, shapeHit));
    };
    _impl->queryTree.collideTV(_impl->queryTree.m_root, btDbvtVolume::FromMM(ToBullet(min), ToBullet(max)), visitor);
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b)
              {
                  return a.distance != b.distance
                             ? a.distance < b.distance
                             : a.collider.Get()->GetInstanceID() < b.collider.Get()->GetInstanceID();
              });
}

void PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                  const QueryParameters& parameters, std::vector<Collider*>& found) const
{
    if (!(radius >= 0.0f))
        return;
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    std::vector<ColliderState*> states;
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (Accepts(state, parameters, triggers) && CapsuleOverlapsShape(state.worldShape, point0, point1, radius))
            states.push_back(&state);
    };
    Vector3 min = Min(point0, point1) - Vector3(radius);
    Vector3 max = Max(point0, point1) + Vector3(radius);
    _impl->queryTree.collideTV(_impl->queryTree.m_root, btDbvtVolume::FromMM(ToBullet(min), ToBullet(max)), visitor);
    std::sort(states.begin(), states.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (ColliderState* state : states)
        found.push_back(state->owner);
}

Collider* PhysicsWorld::FindCollider(int instanceId) const
{
    auto it = _impl->collidersById.find(instanceId);
    return it != _impl->collidersById.end() ? it->second->owner : nullptr;
}

} // namespace Engine
