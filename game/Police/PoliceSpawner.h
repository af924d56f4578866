#pragma once
// The police response to the wanted stars: on every star change it queues its steps on the task queue, one
// per physics step (the nearest officers sent after the bird when the count leaves 0, the roof snipers, the
// drones, the SWAT helicopter, the station lights and the tank helicopter at their triggers), adds drones on
// combos as the count balance allows, and shows, hides or moves its units only out of the camera's view and
// away from the bird. One per town scene, bound by PoliceSpawnerInstaller; main thread only.

#include "NPC/Sensing/IPoliceSpawner.h"
#include "Police/RotationalBound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/di/Lifecycle.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine
{
class Camera;
class DiContainer;
class ParticleSystem;
class Transform;
} // namespace Engine
namespace Velmora::Actors
{
class Actor;
}
class ComboService;
class IListenerRigSource;
class MayhemPoliceCountBalanceRecord;
class RecordService;
class TaskScheduler;
class WantedSystem;

class PoliceSpawner final : public Engine::Behaviour, public IPoliceSpawner
{
public:
    using Interfaces = Engine::TypeList<IPoliceSpawner>;
    using Actor = Velmora::Actors::Actor;

    ~PoliceSpawner() override;

    void Construct(WantedSystem& wantedSystem, TaskScheduler& taskScheduler, IListenerRigSource* playerRig,
                   ComboService* comboService, RecordService* recordService, Engine::DiContainer& container);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // Officers now in a gun fight, counted from their states whenever asked, so the count cannot drift.
    int CurrentPoliceAggroCount() const override;
    // The count balance's row for the combo points; without one, the authored budget.
    int MaxPoliceAggroCount() const override;

    // The first `count` actors by squared distance from their animation roots to the target, nearest first;
    // equal distances keep the array order.
    static std::vector<Actor*> GetClosestPoliceActors(const std::vector<Actor*>& actors, const Engine::Vector3& target,
                                                      int count);
    // Squared distance from the bird to the transform at most `threshold` (a squared distance).
    bool IsPlayerNearby(const Engine::Transform& transform, float threshold) const;

    void OnWantedLevelChanged(int prevLevel, int newLevel);

    // The tank fights from one star below its trigger level on.
    bool IsTankNeed() const { return _lastWantedLevel >= _tankTriggerLevel - 1; }
    // Whether the tank helicopter is shown; the tank does not go home while it flies.
    bool IsTankHelicopterActive() const;
    // The tank point nearest to `point` (the first of equals); null without points.
    Engine::Transform* GetNearestTankPoint(const Engine::Vector3& point) const;
    Actor* Tank() const { return _tank.Get(); }
    Actor* TankHelicopter() const { return _tankHelicopter.Get(); }
    // Whether the tank helicopter is out or on its way.
    bool IsTankExists() const { return _isTankExists; }

    bool IsReady() const { return _isReady; }
    bool ArePoliceStationLightsActive() const { return _policeStationLightsActive; }
    bool AreRoofSoldiersActive() const { return _isRoofSoldiersActive; }
    int LastWantedLevel() const { return _lastWantedLevel; }
    const std::vector<Engine::Ref<Actor>>& PoliceActors() const { return _policeActors; }
    const std::vector<Engine::Ref<Actor>>& Snipers() const { return _snipersSoldiers; }
    const std::vector<Engine::Ref<Actor>>& PoliceDrones() const { return _policeDronesSpawned; }
    const std::vector<Engine::Ref<Actor>>& PersistentDrones() const { return _policeDronesPersistent; }
    Actor* Helicopter() const { return _helicopter.Get(); }
    const std::vector<Engine::Ref<Actor>>& HelicopterSoldiers() const { return _helicopterSoldiers; }
    // Whether the SWAT helicopter is out or on its way.
    bool IsSwatExists() const { return _isSwatExists; }

private:
    Engine::Routine StartUp();
    void InitializePolice();
    void InitializeSnipers();
    void ActivatePolice();
    void ActivateSnipers();
    void DeactivateSnipers();
    void ActivatePoliceStationLights();
    void DeactivatePoliceStationLights();
    void OnSniperStateChanged(int index, int newState);
    void StartSniperRoutine(int index, Engine::Routine routine);
    Engine::Routine SniperRespawn(int index, bool withDelay);
    Engine::Routine SniperHide(int index);
    bool IsSniperWatched(int index) const;
    void ShowSniper(Actor& sniper);
    void InitializeDrones();
    void ActivateDrones();
    void DeactivateNonPursuingSpawnedDrones();
    void OnDroneStateChanged(int index, int prevState, int newState);
    void StartDroneRoutine(int index, Engine::Routine routine);
    Engine::Routine DroneHide(int index);
    bool IsDroneWatched(int index) const;
    void SpawnDrones();
    bool IsLegacyBalance() const;
    void InitializeHelicopter();
    void ActivateHelicopter();
    void ActivateHelicopter(bool teleportToSpawnPoint);
    void DeactivateHelicopter();
    void OnHelicopterStateChanged(int prevState, int newState);
    void StartHelicopterRoutine(Engine::Routine routine);
    Engine::Routine HelicopterRespawn(bool withDelay);
    bool IsHelicopterWatched() const;
    void InitializeTankHelicopter();
    void ActivateTankHelicopter();
    void ActivateTankHelicopter(bool teleportToSpawnPoint);
    void DeactivateTankHelicopter();
    // One handler for the tank helicopter's changes and the tank's.
    void OnTankHelicopterStateChanged(int prevState, int newState, bool fromTank);
    void StartTankHelicopterRoutine(Engine::Routine routine);
    Engine::Routine TankHelicopterRespawn(bool withDelay);
    bool IsTankHelicopterWatched() const;
    bool IsBoxWatched(const Engine::Vector3& center, const Engine::Vector3& size,
                      const Engine::Quaternion& rotation) const;
    Engine::Transform* BirdRig() const;

    float _playerDistanceThreshold = 2.0f;
    float _respawnDelayTime = 10.0f;
    std::vector<Engine::Ref<Actor>> _policeActors;
    int _numOfPoliceToAggro = 0;
    // The aggro budget; the combo balance that scales it is not in the town yet.
    int _maxPoliceAggroCount = 3;
    int _snipersTriggerLevel = 3;
    std::vector<Engine::Ref<Actor>> _snipersSoldiers;
    Engine::Vector3 _sniperBoundSize{1.0f, 2.0f, 1.0f};
    // One per sniper: where it stands, and the box that must be out of view while it comes or goes.
    std::vector<RotationalBound> _sniperSpawnPoints;
    bool _isRoofSoldiersActive = false;
    // Drones placed in the scene stay; only the ones the spawner made itself are destroyed at 0 stars.
    std::vector<Engine::Ref<Actor>> _policeDronesSpawned;
    // Drones only ever sent to attack; the spawner never hides them.
    std::vector<Engine::Ref<Actor>> _policeDronesPersistent;
    // One per drone listed at start-up: its base, which must be out of view while it is hidden or shown there.
    std::vector<RotationalBound> _dronesSpawnPoints;
    int _droneTriggerLevel = 4;
    // The template of the drones combos add, and where they come in.
    std::string _policeDronePrefab = "templates/PoliceDrone";
    Engine::Ref<Engine::Transform> _droneSpawnPoint;
    // The id of the count balance record in the master record's list.
    std::string mayhemPoliceCountBalanceRecord;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _policeStationLights;
    int _policeStationTriggerLevel = 2;
    int _helicopterTriggerLevel = 5;
    Engine::Ref<Actor> _helicopter;
    std::vector<Engine::Ref<Actor>> _helicopterSoldiers;
    // Where the helicopter comes in, and the box around that point that must be out of view.
    Engine::Ref<Engine::Transform> _helicopterSpawnPoint;
    Engine::Vector3 _helicopterBoundSize{6.0f, 4.0f, 6.0f};
    // The box round the helicopter's body that must be out of view when it is hidden or moved.
    Engine::Vector3 _droneBoundSize{6.0f, 3.0f, 6.0f};
    bool _isSwatExists = false;
    Engine::RoutineHandle _helicopterRoutine;
    Engine::Ref<Actor> _tank;
    int _tankTriggerLevel = 5;
    // Where the tank may be dropped, nearest the bird first.
    std::vector<Engine::Ref<Engine::Transform>> _tankPoints;
    Engine::Ref<Actor> _tankHelicopter;
    Engine::Ref<Engine::Transform> _tankHelicopterSpawnPoint;
    bool _isTankExists = false;
    Engine::RoutineHandle _tankHelicopterRoutine;

    WantedSystem* _wantedSystem = nullptr;
    TaskScheduler* _taskScheduler = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    ComboService* _comboService = nullptr;
    RecordService* _recordService = nullptr;
    Engine::DiContainer* _container = nullptr;
    const MayhemPoliceCountBalanceRecord* _countRecord = nullptr;
    Engine::ScopedConnection _comboSubscription;
    Engine::Ref<Engine::Camera> _mainCamera;
    std::vector<Engine::ScopedConnection> _unitSubscriptions;
    std::vector<Engine::RoutineHandle> _sniperRoutines;
    std::vector<Engine::RoutineHandle> _droneRoutines;
    std::vector<Engine::Ref<Actor>> _createdDrones;
    Engine::ScopedConnection _wantedSubscription;
    int _lastWantedLevel = 0;
    bool _policeStationLightsActive = false;
    bool _isReady = false;
};
