#pragma once
// Raises the wanted level with each counted sub-task of its task, live only: by a weighted step, or up to a
// minimum star count. Main thread only.

#include "QuestSystem/Awards/QuestSubTaskSubscriber.h"

class WantedSystem;

class SubTaskRaiseWantedLevel final : public QuestSubTaskSubscriber
{
public:
    void Construct(WantedSystem* wantedSystem);
    void Serialize(Engine::Archive& archive) override;

    void OnSubTaskCompleted(QuestTask& task) override;

private:
    // Set the level to _value when it is above the current stars, instead of adding _value.
    bool _raiseUpToMinLevel = false;
    float _value = 1.0f; // stars
    WantedSystem* _wantedSystem = nullptr;
};
