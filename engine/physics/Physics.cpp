#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

namespace Engine
{

PhysicsSystem* Physics::System(const char* call)
{
    PhysicsSystem* system = PhysicsSystem::Current();
    if (system == nullptr)
        Log::Error("[Physics] {} called without a PhysicsSystem", call);
    return system;
}

QueryParameters Physics::Parameters(int layerMask, QueryTriggerInteraction triggers)
{
    QueryParameters parameters;
    parameters.layerMask = layerMask;
    parameters.hitTriggers = triggers;
    PhysicsSystem* system = PhysicsSystem::Current();
    parameters.hitBackfaces = system != nullptr && system->QueriesHitBackfaces();
    return parameters;
}

void Physics::SetSimulationMode(SimulationMode mode)
{
    if (PhysicsSystem* system = System("SetSimulationMode"))
        system->SetSimulationMode(mode);
}

SimulationMode Physics::GetSimulationMode()
{
    PhysicsSystem* system = System("GetSimulationMode");
    return system != nullptr ? system->GetSimulationMode() : SimulationMode::FixedUpdate;
}

void Physics::Simulate(float dt)
{
    if (PhysicsSystem* system = System("Simulate"))
        system->Simulate(dt);
}

void Physics::SyncTransforms()
{
    if (PhysicsSystem* system = System("SyncTransforms"))
        system->SyncTransforms();
}

Vector3 Physics::GetGravity()
{
    PhysicsSystem* system = System("GetGravity");
    return system != nullptr ? system->GetGravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& gravity)
{
    if (PhysicsSystem* system = System("SetGravity"))
        system->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers()
{
    PhysicsSystem* system = System("QueriesHitTriggers");
    return system == nullptr || system->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit)
{
    if (PhysicsSystem* system = System("SetQueriesHitTriggers"))
        system->SetQueriesHitTriggers(hit);
}

bool Physics::QueriesHitBackfaces()
{
    PhysicsSystem* system = System("QueriesHitBackfaces");
    return system != nullptr && system->QueriesHitBackfaces();
}

void Physics::SetQueriesHitBackfaces(bool hit)
{
    if (PhysicsSystem* system = System("SetQueriesHitBackfaces"))
        system->SetQueriesHitBackfaces(hit);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    if (PhysicsSystem* system = System("IgnoreCollision"))
        system->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b)
{
    PhysicsSystem* system = System("GetIgnoreCollision");
    return system != nullptr && system->GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (PhysicsSystem* system = System("IgnoreLayerCollision"))
        system->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB)
{
    PhysicsSystem* system = System("GetIgnoreLayerCollision");
    return system != nullptr && system->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers)
{
    PhysicsSystem* system = System("Raycast");
    return system != nullptr &&
           system->Raycast(origin, direction, maxDistance, Parameters(layerMask, triggers), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers)
{
    return Raycast(origin, direction, hit, maxDistance, Parameters(layerMask, triggers));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      const QueryParameters& parameters)
{
    PhysicsSystem* system = System("Raycast");
    return system != nullptr && system->Raycast(origin, direction, maxDistance, parameters, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers)
{
    PhysicsSystem* system = System("RaycastAll");
    if (system == nullptr)
        return {};
    return system->RaycastAll(origin, direction, maxDistance, Parameters(layerMask, triggers));
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers)
{
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers)
{
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers)
{
    Vector3 delta = end - start;
    return Raycast(start, delta, hit, Magnitude(delta), layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers)
{
    PhysicsSystem* system = System("SphereCast");
    return system != nullptr &&
           system->SphereCast(origin, radius, direction, maxDistance, Parameters(layerMask, triggers), &hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers)
{
    PhysicsSystem* system = System("SphereCastAll");
    if (system == nullptr)
        return {};
    return system->SphereCastAll(origin, radius, direction, maxDistance, Parameters(layerMask, triggers));
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers)
{
    std::vector<RaycastHit> hits = SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
    size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers)
{
    PhysicsSystem* system = System("OverlapSphere");
    if (system == nullptr)
        return {};
    return system->OverlapSphere(center, radius, Parameters(layerMask, triggers));
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers)
{
    std::vector<Collider*> found = OverlapSphere(center, radius, layerMask, triggers);
    size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return static_cast<int>(count);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers)
{
    PhysicsSystem* system = System("OverlapBox");
    if (system == nullptr)
        return {};
    return system->OverlapBox(center, halfExtents, orientation, Parameters(layerMask, triggers));
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers)
{
    std::vector<Collider*> found = OverlapBox(center, halfExtents, orientation, layerMask, triggers);
    size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return static_cast<int>(count);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers)
{
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, int layerMask,
                       QueryTriggerInteraction triggers)
{
    return !OverlapBox(center, halfExtents, orientation, layerMask, triggers).empty();
}

bool Physics::CapsuleCast(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers)
{
    PhysicsSystem* system = System("CapsuleCast");
    return system != nullptr && system->CapsuleCast(point0, point1, radius, direction, maxDistance,
                                                    Parameters(layerMask, triggers), &hit);
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point0, const Vector3& point1, float radius,
                                                const Vector3& direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers)
{
    PhysicsSystem* system = System("CapsuleCastAll");
    if (system == nullptr)
        return {};
    return system->CapsuleCastAll(point0, point1, radius, direction, maxDistance, Parameters(layerMask, triggers));
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers)
{
    PhysicsSystem* system = System("OverlapCapsule");
    if (system == nullptr)
        return {};
    return system->OverlapCapsule(point0, point1, radius, Parameters(layerMask, triggers));
}

bool Physics::CheckCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask,
                           QueryTriggerInteraction triggers)
{
    return !OverlapCapsule(point0, point1, radius, layerMask, triggers).empty();
}

Collider* Physics::FindColliderByInstanceId(int instanceId)
{
    PhysicsSystem* system = System("FindColliderByInstanceId");
    return system != nullptr ? system->FindCollider(instanceId) : nullptr;
}

} // namespace Engine
