/*
 * Ties two virtual hooks to a task's sub-task events for the lifetime of the component. A derived
 * class that overrides Awake or OnDestroy must call the base version, or the hooks are not
 * connected or not released in time.
 */
#include "QuestSystem/Awards/QuestSubTaskSubscriber.h"

#include "QuestSystem/QuestTask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(QuestSubTaskSubscriber)

void QuestSubTaskSubscriber::Serialize(Engine::Archive& archive)
{
    archive.Field("_task", _task);
}

void QuestSubTaskSubscriber::Awake()
{
    if (!_task)
        _task = GetComponent<QuestTask>();
    QuestTask* task = _task.Get();
    if (task == nullptr)
    {
        Engine::Log::Error("[QuestSubTaskSubscriber] '{}' has no task to follow", GetGameObject().GetName());
        return;
    }
    // The handlers capture this and call virtual methods, so the derived override runs.
    _completedConnection = task->OnSubTaskCompleted.Subscribe([this](QuestTask& t) { OnSubTaskCompleted(t); });
    _revertedConnection = task->OnSubTaskReverted.Subscribe([this](QuestTask& t) { OnSubTaskReverted(t); });
}

void QuestSubTaskSubscriber::OnDestroy()
{
    _completedConnection.Reset();
    _revertedConnection.Reset();
}
