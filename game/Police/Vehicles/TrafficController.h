#pragma once
// Fills the town's roads at the start of the scene: every car gets its own randomly drawn point along the
// road splines, points spaced a car length and a gap apart, so no two cars start in one place. Cars left
// over when the points run out stay parked. A scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace Platform
{
class SplineContainer;
}

class VehicleLogic;

class TrafficController final : public Engine::Behaviour
{
public:
    struct SplineOffsetPoint
    {
        Engine::Ref<Platform::SplineContainer> Container;
        // Fraction along the container's first spline.
        float Offset = 0.0f;
        Engine::Vector3 Position{0.0f};
        Engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void Serialize(Engine::Archive& archive) override;
    void Start() override;

    // Rebuilds the vehicle points from the road splines: one per car length and gap along each.
    void GetVehicleOffsetPoints();
    const std::vector<SplineOffsetPoint>& VehicleOffsetPoints() const { return _vehiclesSplineOffsetPoints; }
    const std::vector<Engine::Ref<VehicleLogic>>& SpawnedCars() const { return _spawnedCars; }

    std::vector<Engine::Ref<Platform::SplineContainer>> _carSplineContainers;
    std::vector<Engine::Ref<VehicleLogic>> _spawnedCars;
    // Metres.
    float _vehicleLength = 3.0f;
    float _vehicleMinDistance = 0.5f;

private:
    std::vector<SplineOffsetPoint> _vehiclesSplineOffsetPoints;
};
