#pragma once
// A runtime with physics, a job manager and one batched query factory wired to it, plus a physics-step
// caller on the same object, for the factory tests. Test thread only.

#include "support/RuntimeFixture.h"

#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

#include <functional>
#include <memory>

namespace TestSupport
{

// Physics-step code of a caller: reads what it queued in an earlier step, then queues again.
class StepCaller final : public Engine::Behaviour
{
public:
    void FixedUpdate() override { OnStep(); }
    std::function<void()> OnStep = [] {};
};

template <typename TFactory> class BatchedQueryFactoryFixture : public RuntimeFixture
{
protected:
    // Creates the "Systems" object in one batch, so the factory's creation step finds its job manager.
    // Called by the test fixture once its scene is laid out.
    void CreateSystems()
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("Systems");
        Manager = go.AddComponent<Velmora::JobManager::UltimateJobManager>();
        Factory = go.AddComponent<TFactory>();
        Factory->Construct(*Manager);
        Caller = go.AddComponent<StepCaller>();
        Runtime.Behaviours().EndBatch({&go});
    }

    void FrameWithSteps(float seconds, int expectedSteps)
    {
        Frame(seconds);
        ASSERT_EQ(Runtime.Loop().LastFixedStepCount(), expectedSteps);
    }

    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Velmora::JobManager::UltimateJobManager* Manager = nullptr;
    TFactory* Factory = nullptr;
    StepCaller* Caller = nullptr;
};

} // namespace TestSupport
