/*
 * Follows drones from Init to knock-out. Init collects the drones of the scene, activation marks
 * those active at that moment and subscribes to the hub's knock-out event, and each event removes
 * a marker and raises the count. Deactivation drops the subscription.
 */
#include "QuestSystem/Tasks/TaskShootDownDrone.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Police/Drones/DroneReferences.h"
#include "QuestSystem/Tasks/TaskHintLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

BIRDTOWN_REGISTER_COMPONENT(TaskShootDownDrone)

void TaskShootDownDrone::Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem& gameplayEvents)
{
    QuestTask::Construct(distanceCheckSystem);
    _gameplayEvents = &gameplayEvents;
}

void TaskShootDownDrone::Init()
{
    _dronesReferences.clear();
    // Inactive drones are collected too, so one switched on between Init and activation still gets
    // a marker.
    for (DroneReferences* drone : GetScene().FindObjectsOfType<DroneReferences>(true))
        _dronesReferences.emplace_back(drone);
    QuestTask::Init();
}

void TaskShootDownDrone::ActivateTask()
{
    // A reference may have become empty since Init, so it is tested before use.
    for (const Engine::Ref<DroneReferences>& drone : _dronesReferences)
        if (drone && drone->GetGameObject().ActiveInHierarchy())
            _hintPoints.emplace_back(&drone->GetTransform(), HintType::Kill, _yOffset, Engine::AssetPath{});
    HintPoints = _hintPoints;
    if (_gameplayEvents != nullptr)
        _knockedOut =
            _gameplayEvents->OnDroneKnockedOut.Subscribe([this](DroneReferences* drone) { OnDroneKnockedOut(drone); });
}

void TaskShootDownDrone::DeactivateTask()
{
    _knockedOut.Reset();
}

void TaskShootDownDrone::OnDroneKnockedOut(DroneReferences* drone)
{
    // Only the marker depends on the drone; a null one still counts.
    if (drone != nullptr)
        TaskHintLists::RemoveFirst(HintPoints, &drone->GetTransform());
    ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}
