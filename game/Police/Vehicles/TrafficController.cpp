#include "Police/Vehicles/TrafficController.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/Splines/SplineModule.h"
#include "NPC/States/Idle/SplineWalkState.h"
#include "Police/Vehicles/VehicleLogic.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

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
}

void TrafficController::GetPedestrianOffsetPoints()
{
    _pedestrianSplineOffsetPoints.clear();
    const float slot = _pedestrianZSize + _pedestrianMinDistance;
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
        const int count = static_cast<int>(std::floor(spline->GetLength() / slot));
        for (int i = 0; i < count; ++i)
        {
            SplineOffsetPoint point;
            point.Container = container;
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
            const SplineOffsetPoint point = free[static_cast<size_t>(index)];
            free.erase(free.begin() + index);
            if (Platform::SplineContainer* container = point.Container.Get())
                module->InitializeSpline(*this, *container, point.Offset);
        }
}

Engine::Routine TrafficController::InitializeDefaultWalkStates()
{
    Engine::WaitForNextFrame frame;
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
            point.Offset = static_cast<float>(i) * slot / length;
            point.Position = container->EvaluatePosition(point.Offset);
            point.Rotation = Engine::LookRotation(container->EvaluateTangent(point.Offset), Engine::Vectors::Up);
            _vehiclesSplineOffsetPoints.push_back(point);
        }
    }
}

void TrafficController::Start()
{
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
        if (Platform::SplineContainer* container = point.Container.Get())
            car->Initialize(*container, point.Offset);
    }
}
