#pragma once
// Shows an object when its task goes live with the watched breakable already broken; a breakable still whole then
// leaves the object hidden for good. Task award; it sits beside the breakables because it reads one. Main thread
// only.

#include "QuestSystem/Awards/TaskAward.h"

#include "engine/core/Ref.h"

namespace Engine
{
class GameObject;
}
class Breakable;

class AwardEnableBreakable final : public TaskAward
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Init(QuestTask&) override {}
    void EraseData() override {}
    void GetAward() override {}
    void OnTaskActivated(QuestTask& task, bool fromSaveFile) override;

private:
    Engine::Ref<Breakable> _breakableToCheck;
    Engine::Ref<Engine::GameObject> _objectToActivate;
};
