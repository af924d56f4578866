#pragma once
// Small modules and states for actor tests: they record what the actor and its state machine do to them
// into one shared journal, so a test reads the order of calls across modules and states.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "engine/serialization/Archive.h"

#include <string>
#include <vector>

namespace ActorTestParts
{

inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// An interface a module may implement; found through the actor's container only.
class IProbeService
{
public:
    virtual ~IProbeService() = default;
    virtual std::string ProbeName() const = 0;
};

// A module that takes its sibling, records its initialisation and serves the interface above.
class ProbeModule : public Velmora::Actors::ActorModuleOf<ProbeModule>, public IProbeService
{
public:
    using Interfaces = Engine::TypeList<IProbeService>;
    void Construct(Velmora::Actors::StateMachineModule* machine) { Machine = machine; }
    void InitializeModule() override { Journal().push_back("init:" + GetGameObject().GetName()); }
    std::string ProbeName() const override { return GetGameObject().GetName(); }
    Velmora::Actors::StateMachineModule* Machine = nullptr;
};

// A state with an id from data. With `changeTo` set, its step routine waits `frames` frames and then
// changes the machine to that id.
class ProbeState : public Velmora::Actors::StateBase
{
public:
    int StateID() const override { return id; }
    void OnInitializeState() override { Journal().push_back("initState:" + std::to_string(id)); }
    void OnDestroyState() override { Journal().push_back("destroy:" + std::to_string(id)); }
    void OnStartState() override { Journal().push_back("start:" + std::to_string(id)); }
    bool UseStepByStep() const override { return changeTo >= 0 || steps; }
    Engine::Routine StepByStep() override
    {
        Engine::WaitForNextFrame next;
        for (int i = 0;; ++i)
        {
            co_await next;
            ++StepsRun;
            if (changeTo >= 0 && i + 1 >= frames)
            {
                StateMachine()->ChangeState(changeTo);
            }
        }
    }
    void OnUpdateState(float) override { ++Updates; }
    void OnEndState(bool byDestroy) override
    {
        Journal().push_back(std::string(byDestroy ? "end-destroy:" : "end:") + std::to_string(id));
    }
    void Serialize(Engine::Archive& archive) override
    {
        archive.Field("id", id);
        archive.Field("changeTo", changeTo);
        archive.Field("frames", frames);
        archive.Field("steps", steps);
    }

    int id = 0;
    int changeTo = -1;
    int frames = 1;
    bool steps = false;
    int StepsRun = 0;
    int Updates = 0;
};

} // namespace ActorTestParts
