#pragma once
// Reports each task of the quest on its object as one mission to the game-analytics SDK: started when the
// quest activates it (under its object's name when it has no task name), completed when it completes.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class Quest;
class QuestTask;

class QuestAnalytics final : public Engine::Behaviour
{
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnQuestActivated(QuestTask& task);
    void OnQuestCompleted(QuestTask& task);

    Quest* _quest = nullptr;
    Engine::EventConnection _activated, _completed;
};
