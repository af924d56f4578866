// The world's queries: rays, sweeps and overlaps against the query tree of collider bounds, with
// the exact shape tests of QueryGeometry. Any thread under the shared lock; main-thread queries
// first pick up what changed.

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>
#include <mutex>

namespace Engine
{

using namespace Detail;

namespace
{

// Main-thread queries sync what changed first (with the system's auto-sync on, outside a step).
bool SyncsBeforeQueries(const PhysicsWorld::Impl& impl)
{
    // The stepping flag counts as well as the thread: during a step this is false even on the main
    // thread, so a query made then neither syncs nor reads live layers. SyncBeforeQuery and
    // CandidateFilter both ask this one question, which keeps the sync and the choice of layer
    // source in agreement.
    return impl.system.AutoSyncTransforms() && impl.system.IsMainThread() && !impl.stepping;
}

// Which colliders one query looks at. The sync before a main-thread query leaves layers to the
// next step (no listener reports them), so such a query reads each object's layer itself.
struct CandidateFilter
{
    // Bit n stands for layer n.
    int layerMask = 0;
    bool triggers = false;
    // True only on the main thread, so a query on another thread uses the layer stored in the
    // state and does not reach into the GameObject.
    bool liveLayers = false;

    CandidateFilter(const PhysicsWorld::Impl& impl, const QueryParameters& parameters)
        : layerMask(parameters.layerMask), triggers(impl.system.HitsTriggers(parameters.hitTriggers)),
          liveLayers(SyncsBeforeQueries(impl))
    {
    }

    bool Accepts(const ColliderState& state) const
    {
        // This must come first: the live layer lookup goes through the owner, and MakeHit, the hit
        // ordering and the overlap lists rely on accepted states having one.
        if (state.owner == nullptr)
            return false;
        int layer = liveLayers ? state.owner->GetGameObject().GetLayer() : state.layer;
        // Layer 3 passes a mask of 8, because (8 >> 3) & 1 is 1, and fails a mask of 4, which
        // shifts down to 0.
        if (((layerMask >> layer) & 1) == 0)
            return false;
        return triggers || !state.trigger;
    }
};

// Hands each leaf the tree walk reaches to `visit`, without a std::function (which would
// allocate for every query).
template <typename Visit> struct LeafVisitor final : btDbvt::ICollide
{
    explicit LeafVisitor(Visit& visit) : visit(visit) {}
    // The cast relies on the leaves of the query tree carrying a ColliderState pointer as their
    // data.
    void Process(const btDbvtNode* leaf) override { visit(*static_cast<ColliderState*>(leaf->data)); }
    // Held by reference, so a visitor must not outlive its functor; VisitRay and VisitVolume keep
    // both in the same call.
    Visit& visit;
};

// Reaches the leaves whose bounds the segment between the two points crosses, in tree order and
// not by distance. A leaf is only a candidate, so `visit` has to run the exact shape test and do
// its own ranking.
template <typename Visit> void VisitRay(const btDbvt& tree, const Vector3& from, const Vector3& to, Visit visit)
{
    LeafVisitor<Visit> visitor(visit);
    btDbvt::rayTest(tree.m_root, ToBullet(from), ToBullet(to), visitor);
}

// The counterpart of VisitRay for a box-shaped region: it yields colliders whose bounds meet the
// volume, which may still miss the real shape.
template <typename Visit> void VisitVolume(const btDbvt& tree, const btDbvtVolume& volume, Visit visit)
{
    LeafVisitor<Visit> visitor(visit);
    tree.collideTV(tree.m_root, volume, visitor);
}

RaycastHit MakeHit(const ColliderState& state, const ShapeHit& shapeHit)
{
    RaycastHit hit;
    hit.collider = state.owner;
    // Body and link are each optional; where one is missing, the matching field of the hit keeps
    // its default.
    if (state.body != nullptr)
        hit.rigidbody = state.body->owner;
    if (state.link != nullptr)
        hit.articulationBody = state.link->owner;
    hit.point = shapeHit.point;
    hit.normal = shapeHit.normal;
    hit.distance = shapeHit.distance;
    hit.triangleIndex = shapeHit.triangle;
    // Texture coordinates are interpolated inside one triangle, so they need both a triangle index
    // and the mesh it belongs to.
    if (shapeHit.triangle >= 0 && state.mesh)
    {
        hit.barycentricCoordinate = shapeHit.barycentric;
        hit.textureCoord = state.mesh->mesh->InterpolateUv(shapeHit.triangle, shapeHit.barycentric);
    }
    return hit;
}

// A ray made unit and capped as every ray query takes it; `valid` false for a zero direction or
// a negative (or NaN) distance, which hit nothing.
struct PreparedRay
{
    Vector3 unit{0.0f};
    float length = 0.0f;
    bool valid = false;

    PreparedRay(const Vector3& direction, float maxDistance)
    {
        // Normalising first makes the ray parameter equal to world distance, so the shape tests
        // can compare it with `length` directly.
        unit = Normalize(direction);
        // Written as `>=` so that a NaN distance, for which any such comparison is false, ends up
        // invalid together with negative ones. A distance of zero stays valid.
        valid = SqrMagnitude(unit) != 0.0f && maxDistance >= 0.0f;
        // The cap turns an infinite distance into a finite end point; infinity times a zero
        // component of the direction would give NaN.
        length = std::min(maxDistance, 1e5f);
    }
};

// The nearest hit of a ray, the one RaycastAll lists first (of equally near hits, the oldest collider:
// the tree's order changes when it is rebuilt). Under the shared lock.
struct NearestHit
{
    // Null means nothing was hit, and `shapeHit` has no meaning then. The pointer leads into the
    // world's own data, so it is used only while the caller still holds the shared lock.
    const ColliderState* state = nullptr;
    ShapeHit shapeHit;
};

NearestHit NearestRayHit(const PhysicsWorld::Impl& impl, const Vector3& origin, const PreparedRay& ray,
                         const CandidateFilter& filter, bool hitBackfaces)
{
    NearestHit nearest;
    // The walk has no distance order, so the first hit found may not be the nearest and the whole
    // segment is walked.
    VisitRay(impl.queryTree, origin, origin + ray.unit * ray.length,
             [&](const ColliderState& state)
             {
                 if (!filter.Accepts(state))
                     return;
                 ShapeHit shapeHit;
                 // Hits at 4.0 from id 9 and then at 4.0 from id 2 leave id 2 as the result,
                 // whichever of them the tree yields first. A nearer hit wins whatever its id.
                 if (RayShape(state.worldShape, origin, ray.unit, ray.length, hitBackfaces, shapeHit) &&
                     (nearest.state == nullptr || shapeHit.distance < nearest.shapeHit.distance ||
                      (shapeHit.distance == nearest.shapeHit.distance && state.id < nearest.state->id)))
                 {
                     nearest.state = &state;
                     nearest.shapeHit = shapeHit;
                 }
             });
    return nearest;
}

// Sweeps list equally near hits by instance id.
bool NearerOrOlderFirst(const RaycastHit& a, const RaycastHit& b)
{
    // The id decides only between exactly equal distances, which makes the order repeatable
    // although std::sort is not stable. Both colliders must be non-null, which CandidateFilter
    // ensures for the hits gathered here.
    return a.distance != b.distance ? a.distance < b.distance
                                    : a.collider.Get()->GetInstanceID() < b.collider.Get()->GetInstanceID();
}

// Per-thread room for a query's own lists, emptied for each use: a query runs no outside code while it
// gathers, so a thread's list is never in use twice at once, and a steady caller allocates nothing.
std::vector<const ColliderState*>& StateScratch()
{
    // One list per thread, so concurrent queries under the shared lock do not share it. The
    // pointers in it are leftovers once the query's lock is released; clearing on each request
    // keeps them from being read later.
    thread_local std::vector<const ColliderState*> states;
    states.clear();
    return states;
}

std::vector<RaycastHit>& HitScratch()
{
    // Separate from StateScratch because it holds finished hits. Clearing keeps the capacity,
    // which is what spares later calls an allocation.
    thread_local std::vector<RaycastHit> hits;
    hits.clear();
    return hits;
}

} // namespace

// Must be called before the shared lock is taken: it locks the same mutex exclusively, and a
// thread already holding it shared would block on itself. The exclusive lock is gone on return,
// and the query then takes its own.
void PhysicsWorld::SyncBeforeQuery() const
{
    Impl& impl = *_impl;
    // The check runs before locking, so a query with nothing to pick up does not wait for
    // exclusive access.
    if (!SyncsBeforeQueries(impl) || !impl.NeedsSync(false))
        return;
    std::unique_lock lock(impl.mutex);
    impl.SyncLocked(false);
    impl.SyncArticulations();
}

// Reports the nearest hit only. `hit` may be null when the caller just wants a yes or no, and it
// is left untouched when nothing is hit.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           const QueryParameters& parameters, RaycastHit* hit) const
{
    const PreparedRay ray(direction, maxDistance);
    // Rejected before the sync, so a ray that cannot hit anything costs neither a sync nor a lock.
    if (!ray.valid)
        return false;
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    const NearestHit nearest =
        NearestRayHit(*_impl, origin, ray, CandidateFilter(*_impl, parameters), parameters.hitBackfaces);
    if (nearest.state == nullptr)
        return false;
    // Filled while the lock is still held, because MakeHit reads the collider's state.
    if (hit != nullptr)
        *hit = MakeHit(*nearest.state, nearest.shapeHit);
    return true;
}

void PhysicsWorld::RaycastBatch(std::span<const RaycastRequest> rays, std::span<RaycastHit> hits) const
{
    // Ray i writes to slot i, and whatever the longer span has beyond the shorter one is ignored.
    const size_t count = std::min(rays.size(), hits.size());
    if (count == 0)
        return;
    SyncBeforeQuery();
    // One lock covers the whole batch, so all of its rays see the same state of the world.
    std::shared_lock lock(_impl->mutex);
    for (size_t i = 0; i < count; ++i)
    {
        const RaycastRequest& request = rays[i];
        const PreparedRay ray(request.direction, request.maxDistance);
        // Skipping leaves the slot as the caller passed it, as does a ray that finds nothing.
        if (!ray.valid)
            continue;
        const NearestHit nearest = NearestRayHit(
            *_impl, request.origin, ray, CandidateFilter(*_impl, request.parameters), request.parameters.hitBackfaces);
        RaycastHit& hit = hits[i];
        // A slot that already holds a collider is replaced only by a strictly nearer hit: one at 5
        // stays if this ray finds 5 or 7 and gives way to 3. Callers wanting fresh results must
        // therefore pass cleared slots.
        if (nearest.state != nullptr && (!hit.collider || nearest.shapeHit.distance < hit.distance))
            hit = MakeHit(*nearest.state, nearest.shapeHit);
    }
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              const QueryParameters& parameters, std::vector<RaycastHit>& hits) const
{
    const PreparedRay ray(direction, maxDistance);
    if (!ray.valid)
        return;
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    const CandidateFilter filter(*_impl, parameters);
    // New hits are appended. Remembering where they start lets the sort below leave the caller's
    // earlier entries alone.
    size_t first = hits.size();
    VisitRay(_impl->queryTree, origin, origin + ray.unit * ray.length,
             [&](const ColliderState& state)
             {
                 if (!filter.Accepts(state))
                     return;
                 ShapeHit shapeHit;
                 if (RayShape(state.worldShape, origin, ray.unit, ray.length, parameters.hitBackfaces, shapeHit))
                     hits.push_back(MakeHit(state, shapeHit));
             });
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(), NearerOrOlderFirst);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              const QueryParameters& parameters, RaycastHit* hit) const
{
    std::vector<RaycastHit>& hits = HitScratch();
    // The sweep appends in order of distance, so with the list emptied beforehand the front entry
    // is the nearest hit. Rejected input adds nothing and ends as false.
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
    // The negated comparisons also turn away NaN, which `maxDistance < 0` would let through. A
    // radius of zero is allowed.
    if (!(maxDistance >= 0.0f) || !(radius >= 0.0f))
        return;
    Vector3 unit = Normalize(direction);
    // Unlike a ray, a sweep without direction is still answered: its length becomes zero and it
    // reports what the sphere touches where it stands.
    float length = SqrMagnitude(unit) == 0.0f ? 0.0f : std::min(maxDistance, 1e5f);
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    const CandidateFilter filter(*_impl, parameters);
    size_t first = hits.size();
    Vector3 end = origin + unit * length;
    // The box around both end positions, grown by the radius, holds the whole sweep, so no
    // collider it could touch is left out by the tree walk.
    Vector3 min = Min(origin, end) - Vector3(radius);
    Vector3 max = Max(origin, end) + Vector3(radius);
    VisitVolume(_impl->queryTree, btDbvtVolume::FromMM(ToBullet(min), ToBullet(max)),
                [&](const ColliderState& state)
                {
                    if (!filter.Accepts(state))
                        return;
                    ShapeHit shapeHit;
                    if (SphereSweepShape(state.worldShape, origin, radius, unit, length, shapeHit))
                        hits.push_back(MakeHit(state, shapeHit));
                });
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(), NearerOrOlderFirst);
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, const QueryParameters& parameters,
                                 std::vector<Collider*>& found) const
{
    if (!(radius >= 0.0f))
        return;
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    const CandidateFilter filter(*_impl, parameters);
    std::vector<const ColliderState*>& states = StateScratch();
    // The walk uses the cube around the sphere; colliders found only in its corners are dropped by
    // the exact test.
    VisitVolume(_impl->queryTree, btDbvtVolume::FromCR(ToBullet(center), radius),
                [&](const ColliderState& state)
                {
                    if (filter.Accepts(state) && SphereOverlapsShape(state.worldShape, center, radius))
                        states.push_back(&state);
                });
    // Sorting by id makes the result independent of the tree's order, which changes when the tree
    // is rebuilt.
    std::sort(states.begin(), states.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (const ColliderState* state : states)
        found.push_back(state->owner);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                              const QueryParameters& parameters, std::vector<Collider*>& found) const
{
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    const CandidateFilter filter(*_impl, parameters);
    // A negative half size describes the same box, and the tests further down expect sizes of zero
    // or more.
    Vector3 half = glm::abs(halfExtents);
    // A quaternion that is not of unit length would scale the box as well as turn it, so it is
    // normalised before the matrix and the exact test use it.
    Quaternion rotation = NormalizeQuaternion(orientation);
    Matrix3x3 r = glm::mat3_cast(rotation);
    Vector3 extents(0.0f);
    // Adds up how far each turned box axis reaches along the world axes. Half sizes of 1 turned 45
    // degrees about Y give 0.707 + 0.707 = 1.414 along X and Z, and 1 along Y.
    for (int i = 0; i < 3; ++i)
        extents += glm::abs(r[i]) * half[i];
    std::vector<const ColliderState*>& states = StateScratch();
    VisitVolume(_impl->queryTree, btDbvtVolume::FromMM(ToBullet(center - extents), ToBullet(center + extents)),
                [&](const ColliderState& state)
                {
                    if (filter.Accepts(state) && BoxOverlapsShape(state.worldShape, center, half, rotation))
                        states.push_back(&state);
                });
    std::sort(states.begin(), states.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (const ColliderState* state : states)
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
    const CandidateFilter filter(*_impl, parameters);
    size_t first = hits.size();
    Vector3 offset = unit * length;
    // Takes in both ends of the capsule at the start and at the end of the sweep. Points (0,0,0)
    // and (0,2,0) with radius 0.5 moved 10 along X give (-0.5,-0.5,-0.5) to (10.5,2.5,0.5).
    Vector3 min = Min(Min(point0, point1), Min(point0 + offset, point1 + offset)) - Vector3(radius);
    Vector3 max = Max(Max(point0, point1), Max(point0 + offset, point1 + offset)) + Vector3(radius);
    VisitVolume(_impl->queryTree, btDbvtVolume::FromMM(ToBullet(min), ToBullet(max)),
                [&](const ColliderState& state)
                {
                    if (!filter.Accepts(state))
                        return;
                    ShapeHit shapeHit;
                    if (CapsuleSweepShape(state.worldShape, point0, point1, radius, unit, length, shapeHit))
                        hits.push_back(MakeHit(state, shapeHit));
                });
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(), NearerOrOlderFirst);
}

void PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                  const QueryParameters& parameters, std::vector<Collider*>& found) const
{
    if (!(radius >= 0.0f))
        return;
    SyncBeforeQuery();
    std::shared_lock lock(_impl->mutex);
    const CandidateFilter filter(*_impl, parameters);
    std::vector<const ColliderState*>& states = StateScratch();
    // The capsule's caps reach one radius past its points, so growing the box of the two points by
    // the radius encloses it.
    Vector3 min = Min(point0, point1) - Vector3(radius);
    Vector3 max = Max(point0, point1) + Vector3(radius);
    VisitVolume(_impl->queryTree, btDbvtVolume::FromMM(ToBullet(min), ToBullet(max)),
                [&](const ColliderState& state)
                {
                    if (filter.Accepts(state) && CapsuleOverlapsShape(state.worldShape, point0, point1, radius))
                        states.push_back(&state);
                });
    std::sort(states.begin(), states.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (const ColliderState* state : states)
        found.push_back(state->owner);
}

Collider* PhysicsWorld::FindCollider(int instanceId) const
{
    auto it = _impl->collidersById.find(instanceId);
    // An id that is not registered gives null.
    return it != _impl->collidersById.end() ? it->second->owner : nullptr;
}

} // namespace Engine
