#include "Police/Vehicles/TrafficController.h"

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
