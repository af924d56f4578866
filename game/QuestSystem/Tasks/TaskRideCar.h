#pragma once
// Counts one sub-task for every full second the bird rides a traffic car (stands on it while the car is its moving
// platform). Part of a second carries over to the next ride; what a frame overshoots a full second is dropped, so
// a frame counts at most one. The timer ticks only while riding. Scene component under its quest; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "QuestSystem/QuestTask.h"

#include <memory>

class GameplayEventSystem;
class PersistentUpdateService;

namespace Engine
{
class Rigidbody;
}

class TaskRideCar final : public QuestTask
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem& gameplayEventSystem,
                   PersistentUpdateService* persistentUpdateService);
    void OnDestroy() override;

    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void OnMovingPlatformEntered(Engine::Rigidbody* rb);
    void OnMovingPlatformExit(Engine::Rigidbody* rb);
    // One frame of the ride timer (public so tests step it).
    void Tick(float delta);

    bool IsRiding() const { return _isRiding; }
    float ElapsedTime() const { return _elapsedTime; }

private:
    void StopTimer();

    GameplayEventSystem* _gameplayEvents = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    float _elapsedTime = 0.0f;
    bool _isRiding = false;
    Engine::Ref<Engine::Rigidbody> _vehicleRb;
    Engine::ScopedConnection _enterConnection;
    Engine::ScopedConnection _exitConnection;
};
