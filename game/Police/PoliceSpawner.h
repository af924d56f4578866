#pragma once
// The police response to the wanted stars: on every star change it queues its steps on the task queue, one
// per physics step (the nearest officers sent after the bird when the count leaves 0, the roof snipers at
// their trigger, the station lights at theirs), and shows or hides snipers only out of the camera's view and
// away from the bird. One per town scene, bound by PoliceSpawnerInstaller; main thread only.

#include "Police/IPoliceSpawner.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/di/Lifecycle.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine
{
class Camera;
class ParticleSystem;
class Transform;
} // namespace Engine
namespace Velmora::Actors
{
class Actor;
}
class IListenerRigSource;
class TaskScheduler;
class WantedSystem;

class PoliceSpawner final : public Engine::Behaviour, public IPoliceSpawner
{
public:
    using Interfaces = Engine::TypeList<IPoliceSpawner>;
    using Actor = Velmora::Actors::Actor;

    ~PoliceSpawner() override;

    void Construct(WantedSystem& wantedSystem, TaskScheduler& taskScheduler, IListenerRigSource* playerRig);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // Officers now in a gun fight, counted from their states whenever asked, so the count cannot drift.
    int CurrentPoliceAggroCount() const override;
    int MaxPoliceAggroCount() const override { return _maxPoliceAggroCount; }

    // The first `count` actors by squared distance from their animation roots to the target, nearest first;
    // equal distances keep the array order.
    static std::vector<Actor*> GetClosestPoliceActors(const std::vector<Actor*>& actors, const Engine::Vector3& target,
                                                      int count);
    // Squared distance from the bird to the transform at most `threshold` (a squared distance).
    bool IsPlayerNearby(const Engine::Transform& transform, float threshold) const;

    void OnWantedLevelChanged(int prevLevel, int newLevel);

    bool IsReady() const { return _isReady; }
    bool ArePoliceStationLightsActive() const { return _policeStationLightsActive; }
    bool AreRoofSoldiersActive() const { return _isRoofSoldiersActive; }
    int LastWantedLevel() const { return _lastWantedLevel; }
    const std::vector<Engine::Ref<Actor>>& PoliceActors() const { return _policeActors; }
    const std::vector<Engine::Ref<Actor>>& Snipers() const { return _snipersSoldiers; }
    const std::vector<Engine::Ref<Actor>>& PoliceDrones() const { return _policeDronesSpawned; }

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
    bool _isRoofSoldiersActive = false;
    // Drones placed in the scene stay; only the ones the spawner made itself are destroyed at 0 stars.
    std::vector<Engine::Ref<Actor>> _policeDronesSpawned;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _policeStationLights;
    int _policeStationTriggerLevel = 2;

    WantedSystem* _wantedSystem = nullptr;
    TaskScheduler* _taskScheduler = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    Engine::Ref<Engine::Camera> _mainCamera;
    std::vector<Engine::ScopedConnection> _unitSubscriptions;
    std::vector<Engine::RoutineHandle> _sniperRoutines;
    std::vector<Engine::Ref<Actor>> _createdDrones;
    Engine::ScopedConnection _wantedSubscription;
    int _lastWantedLevel = 0;
    bool _policeStationLightsActive = false;
    bool _isReady = false;
};
