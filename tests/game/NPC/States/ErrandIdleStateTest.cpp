/*
 * Guards two things about the two idle states that share a class name in different namespaces:
 * that scene data can name each of them, and that they treat attention differently. The first test
 * goes from the registry to a small scene holding both. The second loads a real scene, finds one
 * pedestrian by name and sends its machine in and out of idle with attention set each way
 * beforehand.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorIdleState.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/States/Errands/ActorIdleState.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <typeindex>

using Velmora::Actors::AttentionModule;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;

namespace
{
class ErrandIdleStateTest : public TestSupport::ActorSceneFixture
{
};
} // namespace

TEST_F(ErrandIdleStateTest, ASceneReachesBothIdleStatesEachByItsOwnName)
{
    const Engine::ComponentType* core = Engine::ComponentRegistry::Find("ActorIdleState");
    const Engine::ComponentType* errand = Engine::ComponentRegistry::Find("Velmora.Zoo.Actors.ActorIdleState");
    ASSERT_NE(core, nullptr);
    ASSERT_NE(errand, nullptr);
    // Both lookups could succeed and still return the same class, so the registered C++ types are
    // compared as well.
    EXPECT_EQ(core->Type, std::type_index(typeid(Velmora::Actors::ActorIdleState)));
    EXPECT_EQ(errand->Type, std::type_index(typeid(Velmora::Zoo::Actors::ActorIdleState)));

    std::string error;
    ASSERT_TRUE(LoadScene(R"({"id": 10, "name": "States", "components": [
        {"type": "ActorIdleState"}, {"type": "Velmora.Zoo.Actors.ActorIdleState"}]})",
                          &error))
        << error;
    Engine::GameObject& states = Find<Engine::Transform>("States")->GetGameObject();
    EXPECT_NE(states.GetComponent<Velmora::Actors::ActorIdleState>(), nullptr);
    EXPECT_NE(states.GetComponent<Velmora::Zoo::Actors::ActorIdleState>(), nullptr);
    // The count shows that neither name created a component of the other class in addition.
    EXPECT_EQ(states.Components().size(), 3u) << "the transform and one of each";
}

// The core idle switches attention on when it starts and off when it ends; the errand idle of the town's
// pedestrians leaves it as it was, on or off.
TEST_F(ErrandIdleStateTest, AnIdlePedestrianInTheErrandIdleKeepsItsAttentionAsItWas)
{
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    Frame();
    StateMachineModule* machine = nullptr;
    // The machine sits on a child object, so the pedestrian is recognised by the name of the
    // machine's parent.
    for (auto* candidate : ActiveScene().FindObjectsOfType<StateMachineModule>(true))
        if (candidate->GetTransform().GetParent()->GetGameObject().GetName() == "IdlePedestrianStanding")
            machine = candidate;
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(machine->GetComponentInChildren<Velmora::Zoo::Actors::ActorIdleState>(true), nullptr);
    // Without this the test could pass or fail on the core idle's behaviour instead of the errand
    // idle's.
    EXPECT_EQ(machine->GetComponentInChildren<Velmora::Actors::ActorIdleState>(true), nullptr);
    auto* attention =
        machine->GetTransform().GetParent()->GetGameObject().GetComponentInChildren<AttentionModule>(true);
    ASSERT_NE(attention, nullptr);

    for (bool enabled : {false, true})
    {
        SCOPED_TRACE(enabled ? "attention on" : "attention off");
        machine->ChangeState(ActorStates::IdleStanding);
        Frame();
        // Set after the standing state has begun and before idle is entered, so that whatever the
        // standing state did to attention is overwritten and the change to idle is what gets
        // tested.
        attention->SetEnabled(enabled);
        machine->ChangeState(Velmora::Actors::ActorStatesBase::Idle);
        ASSERT_TRUE(machine->IsState(Velmora::Actors::ActorStatesBase::Idle));
        Frames(10);
        EXPECT_EQ(attention->IsEnabled(), enabled) << "while idle";
    }
}
