/*
 * Listens to the quest on its own object and forwards task starts and ends to the analytics
 * service. Awake finds the quest, and OnEnable and OnDisable add and remove the two subscriptions
 * as a pair.
 */
#include "QuestSystem/Analytics/QuestAnalytics.h"

#include "AdsService/Analytics.h"
#include "QuestSystem/Quest.h"
#include "QuestSystem/QuestTask.h"

#include "engine/core/GameObject.h"

BIRDTOWN_REGISTER_COMPONENT(QuestAnalytics)

void QuestAnalytics::Awake()
{
    _quest = GetGameObject().GetComponent<Quest>();
}

void QuestAnalytics::OnEnable()
{
    // Without a Quest on the object the component stays idle.
    if (_quest == nullptr)
        return;
    _activated = _quest->OnTaskActivated.Subscribe([this](QuestTask& task) { OnQuestActivated(task); });
    _completed = _quest->OnTaskCompleted.Subscribe([this](QuestTask& task) { OnQuestCompleted(task); });
}

void QuestAnalytics::OnDisable()
{
    if (_quest == nullptr)
        return;
    // Without this, enabling the component again would report each task twice.
    _quest->OnTaskActivated.Unsubscribe(_activated);
    _quest->OnTaskCompleted.Unsubscribe(_completed);
}

void QuestAnalytics::OnQuestActivated(QuestTask& task)
{
    Analytics::SendMissionStart(!task.TaskName.empty() ? task.TaskName : task.GetGameObject().GetName());
}

void QuestAnalytics::OnQuestCompleted(QuestTask& task)
{
    Analytics::SendMissionEnd(task.TaskName);
}
