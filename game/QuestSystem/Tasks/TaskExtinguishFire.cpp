/*
 * Each burning fire found in Init reports through its ExtinguishedEvent, and OnFireExtinguished
 * turns every report into one subtask step until the count reaches SubTaskCount. Init gathers the
 * fires and the turret that the later calls read, so it has to run first. ActivateTask subscribes
 * before it lights a fire, and DeactivateTask drops the subscriptions.
 */
#include "QuestSystem/Tasks/TaskExtinguishFire.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

BIRDTOWN_REGISTER_COMPONENT(TaskExtinguishFire)

namespace
{
template <typename I> Engine::Component* ComponentOf(const Engine::InterfaceRef<I>& ref)
{
    // The cast goes sideways from the interface to the component that implements it. It yields
    // null for an empty reference or an implementer that is no component, so callers test the
    // result.
    return dynamic_cast<Engine::Component*>(ref.Get());
}
} // namespace

void TaskExtinguishFire::Init()
{
    _fires.clear();
    for (IFireLogic* fire : GetScene().FindObjectsOfType<IFireLogic>(true))
        _fires.emplace_back(fire);
    for (const Engine::InterfaceRef<IFireLogic>& fire : _fires)
        if (Engine::Component* component = ComponentOf(fire))
            component->GetGameObject().SetActive(false);
    _waterTurretLogic = GetScene().FindObjectOfType<IWaterTurretLogic>(false);
    QuestTask::Init();
}

void TaskExtinguishFire::GetHintPoints()
{
    if (Engine::Component* turret = ComponentOf(_waterTurretLogic))
        HintPoints.emplace_back(&turret->GetTransform(), HintType::Area, 0.0f, Engine::AssetPath{});
    else
        Engine::Log::Warning("[TaskExtinguishFire] '{}' finds no water turret to point at", TaskName);
}

void TaskExtinguishFire::ActivateTask()
{
    // Subscriptions left from an earlier activation would make one fire count twice.
    _fireConnections.clear();
    int alreadyOut = 0;
    for (const Engine::InterfaceRef<IFireLogic>& fire : _fires)
    {
        if (!fire)
            continue;
        // A fire put out before the task started stays out and counts at once: it would never report again.
        if (fire->IsExtinguished())
        {
            ++alreadyOut;
            continue;
        }
        _fireConnections.emplace_back(fire->ExtinguishedEvent().Subscribe([this] { OnFireExtinguished(); }));
        if (!IsQuestCompletedFromSave)
            if (Engine::Component* component = ComponentOf(fire))
                component->GetGameObject().SetActive(true);
    }
    // Counting waits until the loop is over, so the task cannot end while fires are still being
    // subscribed and lit.
    if (!IsQuestCompletedFromSave)
        for (int i = 0; i < alreadyOut; ++i)
            OnFireExtinguished();
}

void TaskExtinguishFire::DeactivateTask()
{
    _fireConnections.clear();
}

void TaskExtinguishFire::OnFireExtinguished()
{
    ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}
