#pragma once
// Puts the tank back at its spawn point and hides it, once nobody can see it: its box (centred on the body) is
// out of the main camera's view, the bird is farther than the threshold and no tank helicopter flies. The
// attack and knock-out loops call TryReturn; the police spawner shows the tank again. On the tank template;
// main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Rigidbody;
}
namespace Velmora::Actors
{
class StateMachineModule;
}
class IListenerRigSource;
class PoliceSpawner;
class TankReferencesModule;

class TankReturnToSpawnModule final : public Velmora::Actors::ActorModuleOf<TankReturnToSpawnModule>
{
public:
    void Construct(IListenerRigSource* playerRig, TankReferencesModule& references, PoliceSpawner* policeSpawner,
                   Velmora::Actors::StateMachineModule& stateMachine);
    void Serialize(Engine::Archive& archive) override;
    void InitializeModule() override;

    // One return attempt; `returned` tells the awaiting loop whether it put the tank back.
    Engine::Routine TryReturn(bool& returned);
    bool CheckVisibility(const Engine::Rigidbody& body) const;
    const Engine::Vector3& SpawnPoint() const { return _spawnPoint; }
    int Returns() const { return _returns; }

private:
    Engine::Routine HideAfterReturn();

    Engine::Vector3 _boundsSize{2.0f, 2.0f, 2.0f};
    float _playerDistanceThreshold = 10.0f; // metres
    float _deadDistanceThreshold = 10.0f;   // metres
    float _sqrPlayerDistanceThreshold = 100.0f;
    float _sqrDeadDistanceThreshold = 100.0f;
    Engine::Vector3 _spawnPoint{0.0f};
    // The first attempt of a series is noted in the log, not every one after it.
    bool _attemptLogged = false;
    int _returns = 0;

    IListenerRigSource* _playerRig = nullptr;
    TankReferencesModule* _references = nullptr;
    PoliceSpawner* _policeSpawner = nullptr;
    Velmora::Actors::StateMachineModule* _stateMachine = nullptr;
};
