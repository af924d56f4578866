/*
 * Gameplay events report each hit by type alone, and OnPooped counts those that match
 * _poopableType. Markers are therefore only a guide: a hit on an unmarked object of the right type
 * counts as well. For detectors GetHintPoints places the markers directly, but for actors it only
 * stores candidates, and ActivateTask picks from them. GetHintPoints must thus come before
 * ActivateTask.
 */
#include "QuestSystem/Tasks/TaskPoopAtObject.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Player/Poop/PoopDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TaskPoopAtObject)

void TaskPoopAtObject::Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem& gameplayEvents)
{
    QuestTask::Construct(distanceCheckSystem);
    _gameplayEvents = &gameplayEvents;
}

void TaskPoopAtObject::Serialize(Engine::Archive& archive)
{
    QuestTask::Serialize(archive);
    archive.Field("_poopableType", _poopableType);
}

void TaskPoopAtObject::GetHintPoints()
{
    if (_poopableType == PoopableType::Actor)
    {
        // Actors come and go: which of them to mark is decided when the task activates.
        _actors.clear();
        for (Velmora::Actors::AnimatorModule* actor :
             GetScene().FindObjectsOfType<Velmora::Actors::AnimatorModule>(false))
            _actors.emplace_back(actor);
        // HintPoints gets no entry here in the actor case.
        return;
    }
    for (PoopDetector* detector : GetScene().FindObjectsOfType<PoopDetector>(true))
        if (detector->PoopableType() == _poopableType)
            HintPoints.emplace_back(&detector->GetTransform(), HintType::Kill, _yOffset, Engine::AssetPath{});
}

void TaskPoopAtObject::ActivateTask()
{
    if (_poopableType == PoopableType::Actor)
    {
        int marked = 0;
        for (const Engine::Ref<Velmora::Actors::AnimatorModule>& actor : _actors)
        {
            if (marked == MaxActorHints)
                break;
            // Actors that are gone or inactive are passed over without using up a place. With a
            // limit of 2 and four actors of which the first is inactive, the second and third are
            // marked.
            if (!actor || !actor->GetGameObject().ActiveInHierarchy())
                continue;
            HintPoints.emplace_back(&actor->GetTransform(), HintType::Kill, _yOffset, Engine::AssetPath{});
            ++marked;
        }
    }
    // Without an event system the markers still appear, but no hit is counted.
    if (_gameplayEvents != nullptr)
        _pooped = _gameplayEvents->OnPooped.Subscribe([this](PoopableType type) { OnPooped(type); });
}

void TaskPoopAtObject::DeactivateTask()
{
    _pooped.Reset();
}

void TaskPoopAtObject::OnPooped(PoopableType poopableType)
{
    if (poopableType != _poopableType)
        return;
    ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}
