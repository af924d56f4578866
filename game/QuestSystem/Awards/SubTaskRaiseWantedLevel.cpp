/*
 * Turns a completed sub-task into at most one call on the wanted system, and into none while the
 * quest replays from a save.
 */
#include "QuestSystem/Awards/SubTaskRaiseWantedLevel.h"

#include "QuestSystem/QuestTask.h"

#include "Police/Wanted/WantedSystem.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SubTaskRaiseWantedLevel)

void SubTaskRaiseWantedLevel::Construct(WantedSystem* wantedSystem)
{
    _wantedSystem = wantedSystem;
}

void SubTaskRaiseWantedLevel::Serialize(Engine::Archive& archive)
{
    QuestSubTaskSubscriber::Serialize(archive);
    archive.Field("_raiseUpToMinLevel", _raiseUpToMinLevel);
    archive.Field("_value", _value);
}

void SubTaskRaiseWantedLevel::OnSubTaskCompleted(QuestTask& task)
{
    if (task.IsQuestCompletedFromSave || _wantedSystem == nullptr)
        return;
    // With _value 3 in minimum mode, 2 stars become 3, while 3 or more stay; otherwise 3 is passed
    // as the increase.
    if (!_raiseUpToMinLevel)
        _wantedSystem->IncreaseWantedLevel(_value);
    else if (_value > static_cast<float>(_wantedSystem->WantedLevel()))
        _wantedSystem->SetWantedLevel(_value);
}
