/*
 * Builds small actors from JSON and checks how an actor gathers its modules, starts them and finds
 * them again. The probe parts write each start-up step to a shared journal, which gives the order
 * across actors, while direct lookups show which module an actor holds. A scene has to load and
 * run a frame before its modules are looked up; the last test instead expects the load itself to
 * fail.
 */
#include "game/Actors/Support/ActorSceneFixture.h"
#include "game/Actors/Support/ActorTestParts.h"

#include "Actors/Modules/Scripts/Base/Actor.h"

using namespace ActorTestParts;
using Velmora::Actors::Actor;
using Velmora::Actors::ActorModule;
using Velmora::Actors::StateMachineModule;

namespace
{
// An actor whose state machine sits first in the hierarchy, a probe module after it and one on an
// inactive child. `name` prefixes every object so two actors can share a scene.
std::string ActorJson(const std::string& name, int firstId)
{
    // Offsets 0 to 2 are the actor, its machine and its idle state, so actors in one scene need
    // first ids at least 3 apart; the tests use 10 and 20. The probes carry no id because nothing
    // refers to them.
    auto id = [&](int offset) { return std::to_string(firstId + offset); };
    return R"({"id": )" + id(0) + R"(, "name": ")" + name + R"(", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": )" +
           id(0) + R"(, "component": "Actor"}]},
        {"type": "Actor"}],
      "children": [
        {"id": )" +
           id(1) + R"(, "name": ")" + name + R"(Machine", "components": [
          {"type": "StateMachineModule", "_firstState": {"ref": )" +
           id(2) + R"(, "component": "ProbeState"}}],
         "children": [
           {"id": )" +
           id(2) + R"(, "name": ")" + name + R"(Idle", "components": [{"type": "ProbeState", "id": 0}]}]},
        {"name": ")" +
           name + R"(Probe", "components": [{"type": "ProbeModule"}]},
        {"name": ")" +
           name + R"(Hidden", "active": false, "components": [{"type": "ProbeModule"}]}]})";
}

class ActorTest : public TestSupport::ActorSceneFixture
{
protected:
    // The journal is shared by the probes of every test here, so entries of an earlier test would
    // break the exact comparison.
    void SetUp() override { Journal().clear(); }
};
} // namespace

TEST_F(ActorTest, ModulesInitialiseInHierarchyOrderAndTheStateMachineLastEntersTheFirstState)
{
    ASSERT_TRUE(LoadScene(ActorJson("A", 10) + "," + ActorJson("B", 20)));
    Frame();
    // Both actors: their probe initialises before their machine collects its states and starts the first.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"init:AProbe", "initState:0", "start:0", "init:BProbe",
                                                   "initState:0", "start:0"}));
    EXPECT_EQ(Find<StateMachineModule>("AMachine")->CurrentStateID(), 0);

    // Each module sees its own actor's siblings; the inactive one is no module of the actor.
    auto* probeA = Find<ProbeModule>("AProbe");
    // Both actors hold modules of the same classes, so a lookup that strayed outside its own actor
    // would show up as the other's machine.
    auto* probeB = Find<ProbeModule>("BProbe");
    EXPECT_EQ(probeA->Machine, Find<StateMachineModule>("AMachine"));
    EXPECT_EQ(probeB->Machine, Find<StateMachineModule>("BMachine"));
    Actor* actorA = Find<Actor>("A");
    // The two are the machine and the active probe. The hidden probe has the same class as the
    // active one, and counting it would be the duplicate that the last test expects to fail.
    ASSERT_EQ(actorA->Modules().size(), 2u);
    EXPECT_EQ(&actorA->GetModule<ProbeModule>(), probeA);
}

TEST_F(ActorTest, LookupsFindClassesInTheTableAndInterfacesOnlyThroughTheContainer)
{
    ASSERT_TRUE(LoadScene(ActorJson("A", 10)));
    Frame();
    Actor& actor = *Find<Actor>("A");

    ProbeModule* byClass = nullptr;
    EXPECT_TRUE(actor.TryGetModule(byClass));
    EXPECT_EQ(byClass, Find<ProbeModule>("AProbe"));

    // The same probe serves as IProbeService: TryGetModule stops at the table and fails, while
    // GetModule goes on to the container and finds it.
    IProbeService* byInterface = nullptr;
    EXPECT_FALSE(actor.TryGetModule(byInterface)) << "the table holds concrete classes only";
    EXPECT_EQ(actor.GetModule<IProbeService>().ProbeName(), "AProbe");

    EXPECT_THROW(actor.GetModule<ActorModule>(), Engine::DiException) << "a base class is bound nowhere";
}

TEST_F(ActorTest, TwoModulesOfOneClassFailTheActor)
{
    std::string actor = R"({"id": 10, "name": "A", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]}, {"type": "Actor"}],
      "children": [{"name": "P1", "components": [{"type": "ProbeModule"}]},
                   {"name": "P2", "components": [{"type": "ProbeModule"}]}]})";
    Engine::LogCapture log;
    std::string error;
    // A second module of a class fails the whole load with a message, so neither P1 nor P2 quietly
    // wins the place.
    EXPECT_FALSE(LoadScene(actor, &error));
    EXPECT_NE(error.find("two modules of class"), std::string::npos) << error;
}
