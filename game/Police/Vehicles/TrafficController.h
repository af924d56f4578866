#pragma once
// Fills the town's roads and pavements at the start of the scene: every car and every pedestrian gets its own
// randomly drawn point along the road or pavement splines, points spaced a length and a gap apart, so no two
// start in one place; a frame later the spline walkers are put onto their walk. Cars and pedestrians left
// over when the points run out stay where the scene put them. A scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace Platform
{
class SplineContainer;
}

class VehicleLogic;

namespace Velmora::Actors
{
class Actor;
class StateMachineModule;
} // namespace Velmora::Actors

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
    // Rebuilds the pedestrian points from the pavement splines: one per pedestrian slot and gap, jittered.
    void GetPedestrianOffsetPoints();
    const std::vector<SplineOffsetPoint>& PedestrianOffsetPoints() const { return _pedestrianSplineOffsetPoints; }
    const std::vector<Engine::Ref<Velmora::Actors::Actor>>& RegularPedestrians() const { return _regularPedestrians; }
    const std::vector<Engine::Ref<Velmora::Actors::Actor>>& UniquePedestrians() const { return _uniquePedestrians; }
    // Starts the spline walk's teleport onto its target when the machine starts in the walk.
    static void TeleportToTargetPoint(Velmora::Actors::StateMachineModule& stateMachine);

    std::vector<Engine::Ref<Platform::SplineContainer>> _carSplineContainers;
    std::vector<Engine::Ref<VehicleLogic>> _spawnedCars;
    // Metres.
    float _vehicleLength = 3.0f;
    float _vehicleMinDistance = 0.5f;
    std::vector<Engine::Ref<Platform::SplineContainer>> _pedestrianSplineContainers;
    std::vector<Engine::Ref<Velmora::Actors::Actor>> _regularPedestrians;
    std::vector<Engine::Ref<Velmora::Actors::Actor>> _uniquePedestrians;
    // Metres: one pedestrian's slot and the gap after it.
    float _pedestrianZSize = 1.0f;
    float _pedestrianMinDistance = 10.0f;
    // Range of the random fraction added to each pedestrian point's offset.
    Engine::Vector2 _pedestrianDistanceRange{0.0f, 0.1f};

private:
    void PlacePedestrians();
    Engine::Routine InitializeDefaultWalkStates();

    std::vector<SplineOffsetPoint> _pedestrianSplineOffsetPoints;
    std::vector<SplineOffsetPoint> _vehiclesSplineOffsetPoints;
};
