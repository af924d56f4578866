#pragma once
// Base of the awards a task grants: components on the task's object or its active children that change the world
// when the task is activated (live, or replayed from the save at load) and when it ends. Called only by the task
// and by the phase-based quest system; main thread only.

#include "engine/core/Behaviour.h"

class QuestTask;

class TaskAward : public Engine::Behaviour
{
public:
    // Never called by the quest core.
    virtual void Init(QuestTask& task) = 0;
    // Only the phase-based quest system calls it.
    virtual void EraseData() = 0;
    // When the task ends, live or at the end of its replay, before it is marked completed.
    virtual void GetAward() = 0;
    // Right after the task's own activation; fromSaveFile is true while a completed quest replays at load.
    virtual void OnTaskActivated(QuestTask& task, bool fromSaveFile) = 0;
};
