#pragma once
// Base of components that react to each counted sub-task of one task (its own object's task unless another is
// set). Subscribes when created and unsubscribes when destroyed; the base reacts to nothing. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class QuestTask;

class QuestSubTaskSubscriber : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    virtual void OnSubTaskCompleted(QuestTask&) {}
    virtual void OnSubTaskReverted(QuestTask&) {}

protected:
    Engine::Ref<QuestTask> _task;

private:
    Engine::ScopedConnection _completedConnection;
    Engine::ScopedConnection _revertedConnection;
};
