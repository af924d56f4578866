/*
 * Owns the physics worlds of a runtime and steps them from the frame loop or from Simulate.
 * `_worlds` owns each world and finds it by scene; `_worldOrder` lists the same worlds in the
 * order they were made, which fixes the order of stepping and of merged query results. The two
 * change together, under the exclusive lock. A fixed step first rehomes objects whose scene
 * changed, then drops empty worlds of unloaded scenes, then steps. Queries hold the list while
 * they ask the worlds and merge the answers.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/error/Assert.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace Engine
{

PhysicsSystem::PhysicsSystem(Runtime& runtime) : _runtime(runtime), _mainThread(std::this_thread::get_id())
{
    AssetDatabase& assets = runtime.Assets();
    if (assets.Exists("physics/Layers"))
    {
        try
        {
            std::string error;
            if (!_layers.Load(assets.LoadJson("physics/Layers"), &error))
                Log::Error("[PhysicsSystem] physics/Layers.json: {}; the built-in layers stay", error);
        }
        catch (const std::exception& e)
        {
            Log::Error("[PhysicsSystem] physics/Layers.json could not be read: {}; the built-in layers stay", e.what());
        }
    }
    // The handles are kept because both lambdas capture `this`: the destructor must remove the
    // steps before the object goes.
    _stepHandle = runtime.Loop().AddStep(
        FrameStage::FixedStep, 0, [this] { FixedStep(); }, "Physics");
    // Debug builds and tests check every world against Bullet once the frame is over.
    _validateHandle = runtime.Loop().AddStep(
        FrameStage::EndOfFrame, std::numeric_limits<int>::max(),
        [this]
        {
            if (Assert::ValidatesEachFrame())
                for (const PhysicsWorld* world : _worldOrder)
                    Assert::RequireValid("PhysicsWorld", world->Validate());
        },
        "PhysicsValidate");

    // Components enabled before the system existed join now.
    for (Scene* scene : runtime.Scenes().LoadedScenes())
    {
        // Only components that are both enabled and awake are added. WorldFor makes the scene's
        // world at the first one, so a scene without them gets none here. Bodies go before
        // colliders, the order MoveStraysOf uses too.
        for (Rigidbody* body : scene->FindObjectsOfType<Rigidbody>())
            if (body->IsActiveAndEnabled() && body->HasAwoken())
                WorldFor(*scene).AddBody(*body);
        for (Collider* collider : scene->FindObjectsOfType<Collider>())
            if (collider->IsActiveAndEnabled() && collider->HasAwoken())
                WorldFor(*scene).AddCollider(*collider);
    }
}

PhysicsSystem::~PhysicsSystem()
{
    _runtime.Loop().RemoveStep(_stepHandle);
    _runtime.Loop().RemoveStep(_validateHandle);
    // Waits for queries on other threads to let go of the list. `_worldOrder` holds plain pointers
    // to what `_worlds` owns, so it is emptied first.
    std::unique_lock lock(_worldsMutex);
    _worldOrder.clear();
    _worlds.clear();
}

PhysicsWorld& PhysicsSystem::WorldFor(Scene& scene)
{
    if (PhysicsWorld* world = FindWorld(scene))
        return *world;
    auto world = std::make_unique<PhysicsWorld>(*this, &scene);
    PhysicsWorld& ref = *world;
    // Taken only for the two inserts, so query threads do not wait while the world is built. `ref`
    // stays good when the map grows, since the map holds the world through a unique_ptr.
    std::unique_lock lock(_worldsMutex);
    _worldOrder.push_back(&ref);
    _worlds[&scene] = std::move(world);
    return ref;
}

PhysicsWorld* PhysicsSystem::FindWorld(const Scene& scene) const
{
    std::shared_lock lock(_worldsMutex);
    auto it = _worlds.find(&scene);
    return it == _worlds.end() ? nullptr : it->second.get();
}

template <typename Visit> void PhysicsSystem::ForEachWorld(Visit&& visit)
{
    // Only this thread adds or removes worlds, so it reads the list without the lock, by index and up to
    // the count at the start: a visit that makes a world appends it, and the new world waits for the next
    // walk (PruneWorlds, the only remover, runs apart).
    const size_t count = _worldOrder.size();
    for (size_t i = 0; i < count && i < _worldOrder.size(); ++i)
        visit(*_worldOrder[i]);
}

void PhysicsSystem::Simulate(float dt)
{
    if (_mode != SimulationMode::Script)
    {
        Log::Error("[PhysicsSystem] Simulate is only for the script simulation mode; the physics step already steps");
        return;
    }
    // Written as a negation so that NaN is refused too: `dt <= 0` is false for NaN and would let
    // it through.
    if (!(dt > 0.0f))
    {
        Log::Error("[PhysicsSystem] Simulate needs a step longer than zero, not {}", dt);
        return;
    }
    // FixedStep moves strays in script mode as well, but an object may have changed scene since
    // then.
    MoveStrays();
    StepAll(dt);
}

void PhysicsSystem::MoveStrays()
{
    // Objects moved to another scene (kept across loads) move to that scene's world, so they
    // meet what is around them there.
    ForEachWorld([this](PhysicsWorld& world) { MoveStraysOf(world); });
}

// Strays are gathered from the world's lists first and moved afterwards, since removing them
// inside those loops would change the lists being walked.
void PhysicsSystem::MoveStraysOf(PhysicsWorld& world)
{
    PhysicsWorld::Impl& impl = Detail::ImplOf(world);
    Scene* scene = world.GetScene();
    std::vector<Joint*> joints;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<ArticulationBody*> links;
    for (Joint* joint : impl.joints)
        if (&joint->GetScene() != scene)
            joints.push_back(joint);
    for (Detail::ColliderState* collider : impl.colliders)
        if (&collider->owner->GetScene() != scene)
            colliders.push_back(collider->owner);
    for (Detail::BodyState* body : impl.bodies)
        if (&body->owner->GetScene() != scene)
            bodies.push_back(body->owner);
    for (ArticulationBody* link : impl.articulations)
        if (&link->GetScene() != scene)
            links.push_back(link);
    if (joints.empty() && colliders.empty() && bodies.empty() && links.empty())
        return;
    // Joints leave first and bodies last; adding runs the other way. So when a collider or joint
    // joins its new world, a body that moved with it is already there.
    for (Joint* joint : joints)
        world.RemoveJoint(*joint);
    for (Collider* collider : colliders)
        world.RemoveCollider(*collider);
    for (ArticulationBody* link : links)
        world.RemoveArticulation(*link);
    for (Rigidbody* body : bodies)
        world.RemoveBody(*body);
    // WorldFor may make the target world here and append it to the list ForEachWorld is walking,
    // which that walk allows for. Each object picks its own target, so strays of one world can end
    // up in several.
    for (Rigidbody* body : bodies)
        WorldFor(body->GetScene()).AddBody(*body);
    for (ArticulationBody* link : links)
        WorldFor(link->GetScene()).AddArticulation(*link);
    for (Collider* collider : colliders)
        WorldFor(collider->GetScene()).AddCollider(*collider);
    for (Joint* joint : joints)
        WorldFor(joint->GetScene()).AddJoint(*joint);
}

void PhysicsSystem::FixedStep()
{
    // Strays leave before the pruning: an object kept across a load would otherwise hold its old
    // scene's world for one more step. Both run in script mode too, where only the stepping is
    // left to Simulate.
    MoveStrays();
    PruneWorlds();
    if (_mode == SimulationMode::FixedUpdate)
        StepAll(_runtime.GetTime().FixedDeltaTime());
}

void PhysicsSystem::StepAll(float dt)
{
    ForEachWorld([dt](PhysicsWorld& world) { world.Step(dt); });
    // Counts rounds, not worlds: one step over three worlds adds 1.
    ++_stepCount;
}

void PhysicsSystem::PruneWorlds()
{
    const SceneManager& scenes = _runtime.Scenes();
    std::unique_lock lock(_worldsMutex);
    for (auto it = _worlds.begin(); it != _worlds.end();)
    {
        const Scene* scene = it->first;
        PhysicsWorld::Impl& impl = Detail::ImplOf(*it->second);
        bool sceneLoaded = scenes.IsLoaded(*scene);
        // An unloaded scene's world lives on while something is still registered in it, and is
        // tried again at the next fixed step.
        if (!sceneLoaded && impl.colliders.empty() && impl.bodies.empty() && impl.joints.empty() &&
            impl.articulations.empty())
        {
            // Must come before the map erase, which destroys the world that `it->second` points
            // to.
            std::erase(_worldOrder, it->second.get());
            it = _worlds.erase(it);
        }
        else
            ++it;
    }
}

void PhysicsSystem::SyncTransforms()
{
    ForEachWorld([](PhysicsWorld& world) { world.SyncTransforms(); });
}

void PhysicsSystem::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    // PhysicsLayers would drop a bad index silently; testing here gets it logged and spares the
    // worlds the pair reset.
    if (layerA < 0 || layerA >= PhysicsLayers::Count || layerB < 0 || layerB >= PhysicsLayers::Count)
    {
        Log::Error("[PhysicsSystem] IgnoreLayerCollision: layers {} and {} must be 0..31", layerA, layerB);
        return;
    }
    ForEachWorld([](PhysicsWorld& world) { world.ResetAllPairs(); });
    _layers.IgnoreLayerCollision(layerA, layerB, ignore);
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    // The ignored pair is handed to a single world, that of `a`, so both colliders have to belong
    // there.
    if (&a.GetScene() != &b.GetScene())
    {
        Log::Error("[PhysicsSystem] IgnoreCollision: '{}' and '{}' are in different scenes",
                   a.GetGameObject().GetName(), b.GetGameObject().GetName());
        return;
    }
    WorldFor(a.GetScene()).IgnoreCollision(a, b, ignore);
}

bool PhysicsSystem::GetIgnoreCollision(const Collider& a, const Collider& b) const
{
    // Asks FindWorld rather than WorldFor, so the question does not make a world; without one the
    // pair counts as not ignored.
    PhysicsWorld* world = FindWorld(a.GetScene());
    return world != nullptr && world->GetIgnoreCollision(a, b);
}

// Callers keep the result in a local for as long as they read the list. On the main thread it is a
// lock that owns nothing, so its destructor unlocks nothing.
std::shared_lock<ReadMostlyMutex> PhysicsSystem::LockWorldsForQuery() const
{
    // Only the main thread changes the list, so its own queries read it without the lock.
    std::shared_lock lock(_worldsMutex, std::defer_lock);
    if (!IsMainThread())
        lock.lock();
    return lock;
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            const QueryParameters& parameters, RaycastHit* hit) const
{
    // One world is the common case: its answer is the answer, and no copy of a hit is made.
    std::shared_lock lock = LockWorldsForQuery();
    if (_worldOrder.size() == 1)
        return _worldOrder.front()->Raycast(origin, direction, maxDistance, parameters, hit);
    bool found = false;
    RaycastHit best;
    for (PhysicsWorld* world : _worldOrder)
    {
        RaycastHit candidate;
        // The test is strict, so at equal distance the world made first wins: answers of 4, 2.5
        // and 2.5 give the second world's hit.
        if (world->Raycast(origin, direction, maxDistance, parameters, &candidate) &&
            (!found || candidate.distance < best.distance))
        {
            best = std::move(candidate);
            found = true;
        }
    }
    if (found && hit != nullptr)
        *hit = std::move(best);
    return found;
}

void PhysicsSystem::RaycastBatch(std::span<const RaycastRequest> rays, std::span<RaycastHit> hits) const
{
    // Rays without a slot in `hits` are not cast: 5 rays and 3 slots cast the first 3.
    const size_t count = std::min(rays.size(), hits.size());
    // Cleared first because the worlds compare against what is in the slot, and a hit left from an
    // earlier batch could win.
    for (size_t i = 0; i < count; ++i)
        hits[i] = RaycastHit();
    std::shared_lock lock = LockWorldsForQuery();
    // World by world, each keeping the nearer hit: the order Raycast compares them in.
    for (PhysicsWorld* world : _worldOrder)
        world->RaycastBatch(rays.first(count), hits.first(count));
}

namespace
{
void SortByDistance(std::vector<RaycastHit>& hits)
{
    // Stable, so hits at equal distance keep the order the worlds gave them. That matters for
    // sweeps: everything touched at the start has distance 0, and SphereCast and CapsuleCast
    // return the first hit.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}
} // namespace

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                  const QueryParameters& parameters) const
{
    std::vector<RaycastHit> hits;
    std::shared_lock lock = LockWorldsForQuery();
    for (PhysicsWorld* world : _worldOrder)
        world->RaycastAll(origin, direction, maxDistance, parameters, hits);
    SortByDistance(hits);
    return hits;
}

bool PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                               const QueryParameters& parameters, RaycastHit* hit) const
{
    // Gathers and sorts every hit to return the nearest. No lock is taken here because
    // SphereCastAll takes its own.
    std::vector<RaycastHit> hits = SphereCastAll(origin, radius, direction, maxDistance, parameters);
    if (hits.empty())
        return false;
    if (hit != nullptr)
        *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsSystem::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                     float maxDistance, const QueryParameters& parameters) const
{
    std::vector<RaycastHit> hits;
    std::shared_lock lock = LockWorldsForQuery();
    for (PhysicsWorld* world : _worldOrder)
        world->SphereCastAll(origin, radius, direction, maxDistance, parameters, hits);
    SortByDistance(hits);
    return hits;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& center, float radius,
                                                    const QueryParameters& parameters) const
{
    std::vector<Collider*> found;
    std::shared_lock lock = LockWorldsForQuery();
    // Colliders come back world by world and unsorted, as no distance goes with them. The lock
    // ends with the call, so it does not keep the returned pointers good.
    for (PhysicsWorld* world : _worldOrder)
        world->OverlapSphere(center, radius, parameters, found);
    return found;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                 const Quaternion& orientation, const QueryParameters& parameters) const
{
    std::vector<Collider*> found;
    std::shared_lock lock = LockWorldsForQuery();
    for (PhysicsWorld* world : _worldOrder)
        world->OverlapBox(center, halfExtents, orientation, parameters, found);
    return found;
}

bool PhysicsSystem::CapsuleCast(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                                float maxDistance, const QueryParameters& parameters, RaycastHit* hit) const
{
    // Hits at 0, 0 and 1.2 give the first of the two touching colliders, as the sort keeps their
    // order.
    std::vector<RaycastHit> hits = CapsuleCastAll(point0, point1, radius, direction, maxDistance, parameters);
    if (hits.empty())
        return false;
    if (hit != nullptr)
        *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsSystem::CapsuleCastAll(const Vector3& point0, const Vector3& point1, float radius,
                                                      const Vector3& direction, float maxDistance,
                                                      const QueryParameters& parameters) const
{
    std::vector<RaycastHit> hits;
    std::shared_lock lock = LockWorldsForQuery();
    for (PhysicsWorld* world : _worldOrder)
        world->CapsuleCastAll(point0, point1, radius, direction, maxDistance, parameters, hits);
    SortByDistance(hits);
    return hits;
}

std::vector<Collider*> PhysicsSystem::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                     const QueryParameters& parameters) const
{
    std::vector<Collider*> found;
    std::shared_lock lock = LockWorldsForQuery();
    for (PhysicsWorld* world : _worldOrder)
        world->OverlapCapsule(point0, point1, radius, parameters, found);
    return found;
}

Collider* PhysicsSystem::FindCollider(int instanceId) const
{
    // The walk below takes no lock, which only the main thread may do. Another thread gets null,
    // the same answer as for an unknown id, so the log is what tells them apart.
    if (!IsMainThread())
    {
        Log::Error("[PhysicsSystem] FindCollider called off the main thread");
        return nullptr;
    }
    // Nothing here makes or drops a world, and only this thread does.
    for (PhysicsWorld* world : _worldOrder)
        if (Collider* collider = world->FindCollider(instanceId))
            return collider;
    return nullptr;
}

} // namespace Engine
