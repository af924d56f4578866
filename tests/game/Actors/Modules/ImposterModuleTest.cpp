/*
 * Exercises the switch between an actor's far (imposter) and near form, and the separate culling
 * of hidden actors. The form follows the distance between the player agent and the area around the
 * actor, but a knock-out or a hold suspends that. Culling is fed by events on the occludee and
 * also depends on the state machine being idle. The tests move the player, change states or send
 * culling events, then read the module's flags and, in one case, the order of its events.
 */
#include "game/Actors/Support/ActorSceneFixture.h"
#include "game/Actors/Support/ActorTestParts.h"

#include "Actors/Modules/ImposterModule.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace ActorTestParts;
using Velmora::Actors::StateMachineModule;

namespace
{
// An actor at the origin with an imposter area of 10 m, an occludee, one IK component and one culled
// object; states 0 (idle, first), 1 (knocked out), 2 (standing up) and 13. The player agent starts 50 m away.
const char* ImposterScene = R"(
  {"id": 10, "name": "A", "components": [
    {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]}, {"type": "Actor"},
    {"type": "ImposterModule", "_imposterArea": {"ref": 11, "component": "DistanceCheckArea"}, "_playerType": 1,
     "_cullingGroupElement": {"ref": 12, "component": "ColorCullingOcclude"},
     "_IKModules": [{"ref": 14, "component": "ProbeState"}], "_culledObjects": [{"ref": 15}]}],
   "children": [
     {"id": 11, "name": "ImposterArea", "transform": {"scale": [10, 10, 10]}, "components": [
       {"type": "DistanceCheckArea", "AreaFormType": "Sphere", "AreaZoneType": "PlayerActivity"}]},
     {"id": 12, "name": "Body", "components": [{"type": "ColorCullingOcclude"}]},
     {"id": 13, "name": "Machine", "components": [{"type": "StateMachineModule",
       "_firstState": {"ref": 16, "component": "ProbeState"}, "_idleState": {"ref": 16, "component": "ProbeState"}}],
      "children": [
        {"id": 16, "name": "Idle", "components": [{"type": "ProbeState", "id": 0}]},
        {"name": "Knockout", "components": [{"type": "ProbeState", "id": 1}]},
        {"name": "Standup", "components": [{"type": "ProbeState", "id": 2}]},
        {"name": "Flee", "components": [{"type": "ProbeState", "id": 13}]}]},
     {"id": 14, "name": "Ik", "components": [{"type": "ProbeState", "id": 99}]},
     {"id": 15, "name": "Face"}]},
  {"id": 30, "name": "Player", "transform": {"position": [50, 0, 0]}, "components": [
    {"type": "DistanceCheckAgent", "agentType": 1}]})";

class ImposterModuleTest : public TestSupport::ActorSceneFixture
{
protected:
    ImposterModule* Imposter = nullptr;
    StateMachineModule* Machine = nullptr;
    Engine::Transform* Player = nullptr;
    // Notifications in the order they arrived, so a test can check both sequence and count.
    std::vector<std::string> Events;

    void SetUp() override
    {
        ASSERT_TRUE(LoadScene(ImposterScene, nullptr, true));
        // The actor settles into its far form in these frames. The subscriptions come afterwards,
        // so nothing raised during loading gets into Events.
        Frames(2);
        Imposter = Find<ImposterModule>("A");
        Machine = Find<StateMachineModule>("Machine");
        Player = &Find<DistanceCheckAgent>("Player")->GetTransform();
        Imposter->OnImposterActivated.Subscribe([this] { Events.push_back("far"); });
        Imposter->OnImposterDeactivated.Subscribe([this] { Events.push_back("near"); });
        Imposter->OnCullingActivated.Subscribe([this] { Events.push_back("culled"); });
        Imposter->OnCullingDeactivated.Subscribe([this] { Events.push_back("unculled"); });
    }

    // The actor stands at the origin with an area of 10 m, so 1 is inside and 50 is outside. The
    // frames give the distance check time to notice the move.
    void MovePlayer(float x)
    {
        Player->SetPosition(Engine::Vector3(x, 0.0f, 0.0f));
        Frames(3);
    }

    // Sends the event straight to the occludee, so no camera is needed and the result can be read
    // without running a frame.
    void Culling(bool visible, int band)
    {
        ColorCullingEvent e;
        e.isVisible = visible;
        e.currentDistance = band;
        Find<ColorCullingOcclude>("Body")->OnStateChange(e);
    }
};
} // namespace

TEST_F(ImposterModuleTest, ActorStartsFarAndFollowsThePlayerInAndOutOfItsArea)
{
    EXPECT_TRUE(Imposter->IsImposter());
    MovePlayer(1.0f);
    EXPECT_FALSE(Imposter->IsImposter());
    MovePlayer(50.0f);
    EXPECT_TRUE(Imposter->IsImposter());
    EXPECT_EQ(Events, (std::vector<std::string>{"near", "far"}));
    bool called = false;
    // The first call meets a far actor and runs its callback. The second would set the flag back
    // to false if its callback ran.
    Imposter->DeactivateImposter([&] { called = true; });
    Imposter->DeactivateImposter([&] { called = false; });
    EXPECT_TRUE(called) << "the second call finds the actor near and leaves the callback alone";
}

TEST_F(ImposterModuleTest, KnockedOutActorKeepsItsFormAndTakesTheNearFormWhenItStandsUpWithThePlayerInside)
{
    // The player walks in while the actor is down and does not move again, so there is no new
    // entry to react to. Entering state 2 must check the area itself, and it does so without a
    // frame in between.
    Machine->ChangeState(1);
    MovePlayer(1.0f);
    EXPECT_TRUE(Imposter->IsImposter()) << "the form does not change while knocked out";
    Machine->ChangeState(2);
    EXPECT_FALSE(Imposter->IsImposter()) << "standing up with the player in the area makes the actor near";
    MovePlayer(50.0f);
    EXPECT_TRUE(Imposter->IsImposter());
}

TEST_F(ImposterModuleTest, AHeldActorStaysNearWhereverThePlayerIsAndCatchesUpOnRelease)
{
    Imposter->HoldNear(true);
    EXPECT_FALSE(Imposter->IsImposter()) << "held: near at once, far from the player";
    // In and out again while held. The module must still keep track of the player, because the
    // release picks the form from where the player is at that moment.
    MovePlayer(1.0f);
    MovePlayer(50.0f);
    EXPECT_FALSE(Imposter->IsImposter()) << "the player leaving changes nothing while held";
    Imposter->HoldNear(false);
    EXPECT_TRUE(Imposter->IsImposter()) << "released with the player away: far";
    Imposter->HoldNear(true);
    MovePlayer(1.0f);
    Imposter->HoldNear(false);
    EXPECT_FALSE(Imposter->IsImposter()) << "released with the player inside: near";
}

TEST_F(ImposterModuleTest, HiddenIdlersBeyondTheNearestBandAreCulledAndAnyOtherStateBringsThemBack)
{
    // This probe is listed in _IKModules, so its enabled flag shows whether the module has
    // switched IK off.
    auto* ik = Find<ProbeState>("Ik");
    struct Case
    {
        bool visible;
        int band;
        bool culled;
        bool ikOn;
    };
    // Hidden in band 0 is too close to cull, hidden in band 1 culls, and visible in band 1 brings
    // the actor back. Band 2 switches IK off as well, and returning to band 1 switches it on
    // although the actor stays culled. The last case leaves the actor culled, which the checks on
    // the face below rely on.
    for (Case c : {Case{false, 0, false, true}, Case{false, 1, true, true}, Case{true, 1, false, true},
                   Case{false, 2, true, false}, Case{false, 1, true, true}})
    {
        Culling(c.visible, c.band);
        EXPECT_EQ(Imposter->IsCulled(), c.culled) << "visible " << c.visible << " band " << c.band;
        EXPECT_EQ(ik->IsEnabled(), c.ikOn) << "band " << c.band;
    }
    Engine::Transform* faceObject = Imposter->GetTransform().Find("Face");
    ASSERT_NE(faceObject, nullptr);
    // Face is the scene's one entry in _culledObjects and is inactive as long as the actor is
    // culled.
    EXPECT_FALSE(faceObject->GetGameObject().ActiveSelf());

    Machine->ChangeState(13);
    EXPECT_FALSE(Imposter->IsCulled()) << "a state other than idling unculls at once";
    EXPECT_TRUE(faceObject->GetGameObject().ActiveSelf());
    // The same report culled the actor while it was idle.
    Culling(false, 2);
    EXPECT_FALSE(Imposter->IsCulled()) << "an actor that is not idling is never culled";
}
