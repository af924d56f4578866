#pragma once
// Ties the balloons of balloon shots to a drone's body: the drone goes limp without the usual push down and
// the balloons lift it, harder the more there are, until this module pops each after its time or it is shot
// off. Keeps at most a few at once, replacing the oldest. On the drone template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Player/HitReciever/ImpactType.h"
#include "Weapons/Balloons/BalloonInfo.h"

#include "engine/core/Event.h"

#include <vector>

struct HitParams;
class BalloonObjectPool;
class DroneReferences;
class ObjectPoolMaster;
class PersistentUpdateService;

namespace Velmora::Actors
{
class StateMachineModule;
}

class DroneBalloonModule final : public Velmora::Actors::ActorModuleOf<DroneBalloonModule>
{
public:
    void Construct(DroneReferences& droneReferences, PersistentUpdateService* persistentUpdateService,
                   ObjectPoolMaster* poolMaster, Velmora::Actors::StateMachineModule& stateMachineModule);
    void Serialize(Engine::Archive& archive) override;
    void InitializeModule() override;
    void OnDestroy() override;

    void OnHit(const HitParams& hit);
    void Activate(ImpactType type);
    void Deactivate();
    void FixedTick(float delta);
    void OnBalloonDeactivated();

    bool IsActive() const { return _isActive; }
    const std::vector<BalloonInfo>& BalloonInfos() const { return _balloonInfos; }
    // The upward acceleration for the balloons tied now; 0 without any.
    float Lift() const;

private:
    void Remove(size_t index, bool pop);

    int _maxNum = 3;
    float _duration = 5.0f;
    bool _isActive = false;
    // Upward acceleration in m/s^2 by number of balloons (entry 0 for one); one balloon slows the fall of a limp
    // drone, three lift it.
    std::vector<float> _elevationForces{6.0f, 10.5f, 14.0f};
    // Oldest first, so a full list gives up its head.
    std::vector<BalloonInfo> _balloonInfos;
    // One subscription per entry of _balloonInfos, in the same order.
    std::vector<Engine::ScopedConnection> _balloonConnections;

    DroneReferences* _droneReferences = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    ObjectPoolMaster* _poolMaster = nullptr;
    BalloonObjectPool* _balloonObjectPool = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachineModule = nullptr;
    UpdateHandle _updateHandle{this};
    Engine::ScopedConnection _hitConnection;
};
