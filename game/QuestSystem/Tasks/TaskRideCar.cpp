/*
 * Measures riding time between two platform events. Entering a vehicle registers a per-frame
 * callback, Tick turns the accumulated time into sub-tasks, and leaving that vehicle removes the
 * callback again. _isRiding changes together with the registration, so the exit, deactivation and
 * destruction paths can all go through StopTimer.
 */
#include "QuestSystem/Tasks/TaskRideCar.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Police/Vehicles/VehicleLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"

BIRDTOWN_REGISTER_COMPONENT(TaskRideCar)

namespace
{
constexpr size_t MarkedVehicleCount = 3;
}

void TaskRideCar::Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem& gameplayEventSystem,
                            PersistentUpdateService* persistentUpdateService)
{
    QuestTask::Construct(distanceCheckSystem);
    _gameplayEvents = &gameplayEventSystem;
    _persistentUpdateService = persistentUpdateService;
    // The handle identifies this task's callback to the update service, both when registering and
    // when removing it, so it has to exist before the first ride.
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void TaskRideCar::OnDestroy()
{
    StopTimer();
}

void TaskRideCar::GetHintPoints()
{
    for (VehicleLogic* vehicle : GetScene().FindObjectsOfType<VehicleLogic>(false))
    {
        // The limit is on the size of HintPoints itself, so markers already in the list count
        // towards the three.
        if (HintPoints.size() >= MarkedVehicleCount)
            break;
        HintPoints.emplace_back(&vehicle->GetTransform(), HintType::Area, _yOffset, Engine::AssetPath{});
    }
}

void TaskRideCar::ActivateTask()
{
    if (_gameplayEvents == nullptr)
        return;
    _enterConnection = _gameplayEvents->OnMovingPlatformEnter.Subscribe([this](Engine::Rigidbody* rb)
                                                                        { OnMovingPlatformEntered(rb); });
    _exitConnection =
        _gameplayEvents->OnMovingPlatformExit.Subscribe([this](Engine::Rigidbody* rb) { OnMovingPlatformExit(rb); });
}

void TaskRideCar::DeactivateTask()
{
    _enterConnection.Reset();
    _exitConnection.Reset();
    StopTimer();
}

void TaskRideCar::OnMovingPlatformEntered(Engine::Rigidbody* rb)
{
    // While a ride is running, another vehicle is ignored and _vehicleRb stays on the first one.
    if (_isRiding || rb == nullptr || rb->GetGameObject().GetComponent<VehicleLogic>() == nullptr)
        return;
    _vehicleRb = rb;
    _isRiding = true;
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, *_updateHandle, true);
}

void TaskRideCar::OnMovingPlatformExit(Engine::Rigidbody* rb)
{
    // Leaving some other platform must not stop the timer, so the body has to be the one the ride
    // began on.
    if (_isRiding && rb != nullptr && rb == _vehicleRb.Get())
        StopTimer();
}

void TaskRideCar::StopTimer()
{
    if (!_isRiding)
        return;
    // _elapsedTime is left alone here: after a ride of 0.6 seconds, the next one needs only 0.4 to
    // count.
    _isRiding = false;
    _vehicleRb = nullptr;
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
}

void TaskRideCar::Tick(float delta)
{
    if (!_isRiding)
        return;
    _elapsedTime += delta;
    if (_elapsedTime < 1.0f)
        return;
    // Time 0.9 plus a frame of 0.3 gives 1.2, which counts once and restarts from 0, not 0.2.
    _elapsedTime = 0.0f;
    if (SubTaskCompletedCount < SubTaskCount)
        ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}
