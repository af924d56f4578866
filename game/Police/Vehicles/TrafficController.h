#pragma once
// Fills the town's roads and pavements at the start of the scene: every car and every pedestrian gets its own
// randomly drawn point along the road or pavement splines, points spaced a length and a gap apart, so no two
// start in one place; a frame later the spline walkers are put onto their walk. Cars and pedestrians left
// over when the points run out stay where the scene put them. When the scene asks, it first removes some
// pedestrians; later it hands wrecked cars a free road point the camera does not see. A scene component, created
// and started before ordinary components; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace Engine
{
class Camera;
}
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

    static constexpr int ExecutionOrder = -999;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;

    // The first stored road point, in order, that the main camera does not see and no car occupies: true and
    // that point, or false and a zeroed point.
    bool TryGetAvailableZone(SplineOffsetPoint& freePoint) const;
    // Whether the box (centre, full size, rotation) is in view of the scene's main camera; false without one.
    bool IsVehicleVisible(const Engine::Vector3& center, const Engine::Vector3& size,
                          const Engine::Quaternion& rotation) const;
    // Destroys pedestrians when the scene asks for fewer: the first of the regular list, then some from its end.
    void RemoveExcessPedestrians();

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
    // Layers of the cars' colliders: a road point with one of them inside is taken.
    int _vehicleLayerMask = 0;
    bool _reducePedestrians = false;
    bool _debugForceReducePedestrians = false;
    // Removed from the front of the regular list, then from its end.
    int _quest2PedestriansReduceCount = 10;
    int _quest2PoliceReduceCount = 5;

private:
    void PlacePedestrians();
    Engine::Routine InitializeDefaultWalkStates();

    std::vector<SplineOffsetPoint> _pedestrianSplineOffsetPoints;
    std::vector<SplineOffsetPoint> _vehiclesSplineOffsetPoints;
    Engine::Ref<Engine::Camera> _mainCamera;
};
