/*
 * Deals the points of the road and pavement splines out to cars and pedestrians without using one
 * twice. Awake thins the regular pedestrians first; Start then builds each point list if it is
 * empty and draws from a copy, so the full lists stay stored. TryGetAvailableZone later searches
 * the stored road points again for one that is out of view and unoccupied. A car gets its place
 * through Initialize and a pedestrian through its SplineModule. The walk teleport runs a frame
 * after that, because it relies on the splines handed out in Start.
 */
#include "Police/Vehicles/TrafficController.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "NPC/Splines/SplineModule.h"
#include "NPC/States/Idle/SplineWalkState.h"
#include "Police/Vehicles/VehicleLogic.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(TrafficController)

void TrafficController::Serialize(Engine::Archive& archive)
{
    archive.Field("_carSplineContainers", _carSplineContainers);
    archive.Field("_spawnedCars", _spawnedCars);
    archive.Field("_vehicleLength", _vehicleLength);
    archive.Field("_vehicleMinDistance", _vehicleMinDistance);
    archive.Field("_pedestrianSplineContainers", _pedestrianSplineContainers);
    archive.Field("_regularPedestrians", _regularPedestrians);
    archive.Field("_uniquePedestrians", _uniquePedestrians);
    archive.Field("_pedestrianZSize", _pedestrianZSize);
    archive.Field("_pedestrianMinDistance", _pedestrianMinDistance);
    archive.Field("_pedestrianDistanceRange", _pedestrianDistanceRange);
    archive.Field("_vehicleLayerMask", _vehicleLayerMask);
    archive.Field("_reducePedestrians", _reducePedestrians);
    archive.Field("_debugForceReducePedestrians", _debugForceReducePedestrians);
    archive.Field("_quest2PedestriansReduceCount", _quest2PedestriansReduceCount);
    archive.Field("_quest2PoliceReduceCount", _quest2PoliceReduceCount);
}

// Thinning happens here rather than in Start, so PlacePedestrians spends no point on a pedestrian
// that is about to go.
void TrafficController::Awake()
{
    RemoveExcessPedestrians();
}

// With 30 regular pedestrians and the default counts of 10 and 5, the entries 0 to 9 go first,
// then the last five, which leaves 15. The unique pedestrians are not touched.
void TrafficController::RemoveExcessPedestrians()
{
    if (!_reducePedestrians && !_debugForceReducePedestrians)
        return;
    Engine::Log::Info("[TrafficController] Removing excess pedestrians");
    // This compares the front count alone. A list of 8 with a count of 10 loses nobody, neither
    // from the front nor from the end.
    if (static_cast<int>(_regularPedestrians.size()) < _quest2PedestriansReduceCount)
    {
        Engine::Log::Warning("[TrafficController] Trying to remove more pedestrians than exist.");
        return;
    }
    auto destroy = [](const Engine::Ref<Velmora::Actors::Actor>& ref)
    {
        if (Velmora::Actors::Actor* actor = ref.Get())
            Engine::Object::Destroy(&actor->GetGameObject());
    };
    // The clamp keeps a negative count from moving the iterator before the start of the list; the
    // size check above keeps it from passing the end.
    const auto front = _regularPedestrians.begin() + std::max(0, _quest2PedestriansReduceCount);
    std::for_each(_regularPedestrians.begin(), front, destroy);
    _regularPedestrians.erase(_regularPedestrians.begin(), front);
    // The empty test lets this count exceed what is left: 12 pedestrians lose 10 above and the
    // last 2 here, then the loop ends.
    for (int removed = 0; removed < _quest2PoliceReduceCount && !_regularPedestrians.empty(); ++removed)
    {
        destroy(_regularPedestrians.back());
        _regularPedestrians.pop_back();
    }
}

bool TrafficController::IsVehicleVisible(const Engine::Vector3& center, const Engine::Vector3& size,
                                         const Engine::Quaternion& rotation) const
{
    // The camera is fetched in Start. Until then, or in a scene without one, every box counts as
    // unseen.
    const Engine::Camera* camera = _mainCamera.Get();
    return camera != nullptr && VLM::Utilities::IsBoxVisible(center, size, rotation, *camera);
}

// The search is first fit in stored order and reserves nothing: two calls return the same point
// unless a car has moved onto it or the view has changed in between.
bool TrafficController::TryGetAvailableZone(SplineOffsetPoint& freePoint) const
{
    // With the defaults this is 3 + 0.5 = 3.5 m, so the view box is 1 by 1 by 3.5 m and the
    // occupancy box 2 by 2 by 7 m.
    const float length = _vehicleLength + _vehicleMinDistance;
    Engine::QueryFilter filter;
    filter.layerMask = _vehicleLayerMask;
    for (const SplineOffsetPoint& point : _vehiclesSplineOffsetPoints)
    {
        // The view box is half the occupancy box in every dimension.
        if (IsVehicleVisible(point.Position, Engine::Vector3(1.0f, 1.0f, length), point.Rotation))
            continue;
        // Cars lie on the walkable layer with the road itself: only a car's own collider takes a point.
        const std::vector<Engine::Collider*> inside = Engine::Physics::OverlapBox(
            *this, point.Position, Engine::Vector3(1.0f, 1.0f, length), point.Rotation, filter);
        if (std::any_of(inside.begin(), inside.end(),
                        [](const Engine::Collider* collider)
                        { return collider->GetComponentInParent<VehicleLogic>(true) != nullptr; }))
            continue;
        freePoint = point;
        return true;
    }
    // The zero quaternion is not a usable orientation and the container is empty, so a caller must
    // test the result before using the point.
    freePoint = SplineOffsetPoint{};
    freePoint.Rotation = Engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    return false;
}

void TrafficController::GetPedestrianOffsetPoints()
{
    _pedestrianSplineOffsetPoints.clear();
    const float slot = _pedestrianZSize + _pedestrianMinDistance;
    // The slot is a divisor below, so zero or less has to stop here. The old points are already
    // cleared by then.
    if (slot <= 0.0f)
    {
        Engine::Log::Error("[TrafficController] A pedestrian slot of {} m makes no points", slot);
        return;
    }
    for (const auto& ref : _pedestrianSplineContainers)
    {
        Platform::SplineContainer* container = ref.Get();
        const Platform::Spline* spline = container != nullptr ? container->Spline() : nullptr;
        if (spline == nullptr || spline->Count() < 2)
            continue;
        // A spline shorter than one slot gives a count of zero; the loop is then skipped, and with
        // it the division by count.
        const int count = static_cast<int>(std::floor(spline->GetLength() / slot));
        for (int i = 0; i < count; ++i)
        {
            SplineOffsetPoint point;
            point.Container = container;
            // Points are spread evenly over the whole spline. At the default slot of 11 m, a 50 m
            // path gets 4 points, at 0, 0.25, 0.5 and 0.75 before the jitter. The jitter is a
            // fraction of the whole path too: 0.1 means 5 m here.
            point.Offset = static_cast<float>(i) / static_cast<float>(count) +
                           Engine::Random::Range(_pedestrianDistanceRange.x, _pedestrianDistanceRange.y);
            point.Position = container->EvaluatePosition(point.Offset);
            point.Rotation = Engine::LookRotation(container->EvaluateTangent(point.Offset), Engine::Vectors::Up);
            _pedestrianSplineOffsetPoints.push_back(point);
        }
    }
}

void TrafficController::PlacePedestrians()
{
    if (_pedestrianSplineOffsetPoints.empty())
        GetPedestrianOffsetPoints();
    std::vector<SplineOffsetPoint> free = _pedestrianSplineOffsetPoints;
    // The regular list is served first, so when points run short the unique pedestrians are the
    // first to go without.
    for (const auto* list : {&_regularPedestrians, &_uniquePedestrians})
        for (const auto& ref : *list)
        {
            Velmora::Actors::Actor* actor = ref.Get();
            SplineModule* module = actor != nullptr ? actor->GetComponent<SplineModule>() : nullptr;
            if (module == nullptr)
                continue;
            if (free.empty())
            {
                // More pedestrians than pavement: the rest stay where the scene put them.
                Engine::Log::Warning("[TrafficController] No free pavement point is left for '{}'",
                                     actor->GetGameObject().GetName());
                return;
            }
            const int index = Engine::Random::Range(0, static_cast<int>(free.size()));
            // The point is copied before the erase, which would leave a reference pointing at a
            // different element.
            const SplineOffsetPoint point = free[static_cast<size_t>(index)];
            free.erase(free.begin() + index);
            if (Platform::SplineContainer* container = point.Container.Get())
                module->InitializeSpline(*this, *container, point.Offset);
        }
}

Engine::Routine TrafficController::InitializeDefaultWalkStates()
{
    Engine::WaitForNextFrame frame;
    // PlacePedestrians has already run when this routine starts; the wait puts a frame between
    // receiving a spline and teleporting along it.
    co_await frame;
    for (const auto* list : {&_regularPedestrians, &_uniquePedestrians})
        for (const auto& ref : *list)
            if (Velmora::Actors::Actor* actor = ref.Get())
                if (auto* machine = actor->GetComponentInChildren<Velmora::Actors::StateMachineModule>(true))
                    TeleportToTargetPoint(*machine);
}

void TrafficController::TeleportToTargetPoint(Velmora::Actors::StateMachineModule& stateMachine)
{
    using Velmora::Zoo::Actors::ActorStates;
    Velmora::Zoo::Actors::SplineWalkState* walk = nullptr;
    // Both tests matter: a machine may own the walk state yet begin in another one, and then it
    // must not be moved.
    if (stateMachine.IsFirstState(ActorStates::SplineWalk) && stateMachine.TryGetState(ActorStates::SplineWalk, walk))
        walk->TeleportToCurrentTarget();
}

void TrafficController::GetVehicleOffsetPoints()
{
    _vehiclesSplineOffsetPoints.clear();
    const float slot = _vehicleLength + _vehicleMinDistance;
    if (slot <= 0.0f)
    {
        Engine::Log::Error("[TrafficController] A car slot of {} m makes no points", slot);
        return;
    }
    for (const auto& ref : _carSplineContainers)
    {
        Platform::SplineContainer* container = ref.Get();
        const Platform::Spline* spline = container != nullptr ? container->Spline() : nullptr;
        if (spline == nullptr || spline->Count() < 2)
            continue;
        const float length = spline->GetLength();
        const int count = static_cast<int>(std::floor(length / slot));
        for (int i = 0; i < count; ++i)
        {
            SplineOffsetPoint point;
            point.Container = container;
            // Unlike pavement points, road points sit exactly one slot apart and the remainder
            // stays free at the end. A 20 m road with a 3.5 m slot gets 5 points, at 0, 0.175,
            // 0.35, 0.525 and 0.7.
            point.Offset = static_cast<float>(i) * slot / length;
            point.Position = container->EvaluatePosition(point.Offset);
            point.Rotation = Engine::LookRotation(container->EvaluateTangent(point.Offset), Engine::Vectors::Up);
            _vehiclesSplineOffsetPoints.push_back(point);
        }
    }
}

void TrafficController::Start()
{
    _mainCamera = Engine::Camera::Main(GetRuntime());
    PlacePedestrians();
    StartRoutine(InitializeDefaultWalkStates());
    if (_vehiclesSplineOffsetPoints.empty())
        GetVehicleOffsetPoints();
    std::vector<SplineOffsetPoint> free = _vehiclesSplineOffsetPoints;
    for (const auto& ref : _spawnedCars)
    {
        VehicleLogic* car = ref.Get();
        if (car == nullptr)
            continue;
        if (free.empty())
        {
            // More cars than road: the rest stay parked where the scene put them.
            Engine::Log::Warning("[TrafficController] No free road point is left for '{}'",
                                 car->GetGameObject().GetName());
            break;
        }
        const int index = Engine::Random::Range(0, static_cast<int>(free.size()));
        const SplineOffsetPoint point = free[static_cast<size_t>(index)];
        free.erase(free.begin() + index);
        car->trafficController = this;
        // If the container is gone the car stays uninitialised, and its own start sequence then
        // leaves it parked.
        if (Platform::SplineContainer* container = point.Container.Get())
            car->Initialize(*container, point.Offset);
    }
}
