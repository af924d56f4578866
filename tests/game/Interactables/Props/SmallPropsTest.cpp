/*
 * Checks four small props, each built from JSON by the test that needs it: bowling pins, a poster,
 * a food cart and a balloon. Make creates the objects, injects the distance check system and runs
 * two frames before it returns the roots. Only the pins are driven by movement through areas. The
 * poster and the cart get their events invoked directly, so no hand or real socket change is
 * needed, and the balloon is only switched off.
 */
#include "game/GeneralTools/DistanceCheckSystem/DistanceCheckFixture.h"

#include "GrabSystem/Pickup.h"
#include "Interactables/Props/BalloonLogic.h"
#include "Interactables/Props/BowlingPinLogic.h"
#include "Interactables/Props/FoodCartLogic.h"
#include "Interactables/Props/PosterLogic.h"
#include "Sockets/Sockets/SocketBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Engine::Vector3;
using nlohmann::json;

namespace
{

class SmallPropsTest : public TestSupport::DistanceCheckFixture
{
protected:
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::DiContainer Container{Runtime};

    void SetUp() override
    {
        DistanceCheckFixture::SetUp();
        // Has to be in the container before Make injects the props, and needs the base SetUp to
        // have run.
        Container.Bind<DistanceCheckSystem>().FromInstance(*System);
    }
    // The roots come back in the order of the JSON array, which the tests rely on when they index
    // them.
    std::vector<Engine::GameObject*> Make(const json& objects)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", objects}}, "props.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        // Done inside the batch, so the props have their dependencies before EndBatch receives
        // them.
        for (Engine::GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        Frames(2);
        return roots;
    }
    // The pin takes the area with the next id as its own, so Pin(10, ...) has to be made together
    // with Spot(11, ...).
    static json Pin(int id, double x)
    {
        return {{"id", id},
                {"name", "Pin"},
                {"transform", {{"position", {x, 0, 0}}}},
                {"components",
                 {{{"type", "DistanceCheckAgent"}, {"agentType", 5}},
                  {{"type", "BowlingPinLogic"},
                   {"_agent", {{"ref", id}, {"component", "DistanceCheckAgent"}}},
                   {"_area", {{"ref", id + 1}, {"component", "DistanceCheckArea"}}}}}}};
    }
    // The small scale lets two spots 0.1 apart overlap while each still has a part of its own.
    static json Spot(int id, double x)
    {
        return {{"id", id},
                {"name", "Spot"},
                {"transform", {{"position", {x, 0, 0}}, {"scale", {0.3, 0.3, 0.3}}}},
                {"components", {{{"type", "DistanceCheckArea"}, {"AreaFormType", "Sphere"}}}}};
    }
};

TEST_F(SmallPropsTest, APinReportsOnceWhenItLeavesItsOwnSpotAndNotAnotherPinsSpot)
{
    // The pins stand at x = 0 and 0.1, each at the centre of its own spot and also within the
    // other's.
    auto roots = Make({Pin(10, 0), Spot(11, 0), Pin(20, 0.1), Spot(21, 0.1)});
    auto* first = roots[0]->GetComponent<BowlingPinLogic>();
    auto* second = roots[2]->GetComponent<BowlingPinLogic>();
    int reports = 0;
    // Declared after the counter it writes to, so it disconnects before the counter goes out of
    // scope.
    Engine::ScopedConnection counting = first->OnKnockedDown.Subscribe([&](BowlingPinLogic&) { ++reports; });
    // The first pin leaves the second's spot only (the spots overlap; it stays in its own).
    roots[0]->GetTransform().SetPosition({-0.1f, 0, 0});
    // At x = -0.1 the pin is 0.1 from its own spot's centre and 0.2 from the other's. Half the
    // scale of 0.3 is 0.15, which lies between the two.
    Frames(3);
    EXPECT_EQ(reports, 0) << "another pin's spot is not its own";
    roots[0]->GetTransform().SetPosition({-1.0f, 0, 0});
    Frames(3);
    EXPECT_EQ(reports, 1);
    // Back into its spot and out again: returning must not arm the pin for a second report.
    roots[0]->GetTransform().SetPosition({0.0f, 0, 0});
    Frames(3);
    roots[0]->GetTransform().SetPosition({-1.0f, 0, 0});
    Frames(3);
    EXPECT_EQ(reports, 1) << "knocked down once";
    EXPECT_FALSE(second->IsKnockedOut());
    // Switching the object off and on must not reset the pin; being knocked out outlasts it.
    roots[0]->SetActive(false);
    roots[0]->SetActive(true);
    EXPECT_TRUE(first->IsKnockedOut());
}

TEST_F(SmallPropsTest, APosterTearsOffAtTheFirstGrabAndItsMountFallsWhileThePawKeepsIt)
{
    // The list of bodies holds the poster's own as well as the mount's, and both start kinematic,
    // so the test can tell which one is released.
    auto roots = Make({{{"id", 1}, {"name", "Mount"}, {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}}}}},
                       {{"id", 2},
                        {"name", "Poster"},
                        {"components",
                         {{{"type", "Rigidbody"}, {"isKinematic", true}},
                          {{"type", "BoxCollider"}},
                          {{"type", "Pickup"}, {"IsAttractable", true}},
                          {{"type", "PosterLogic"},
                           {"_pickup", {{"ref", 2}, {"component", "Pickup"}}},
                           {"_rigidbodies",
                            {{{"ref", 2}, {"component", "Rigidbody"}}, {{"ref", 1}, {"component", "Rigidbody"}}}}}}}}});
    auto* poster = roots[1]->GetComponent<PosterLogic>();
    auto* pickup = roots[1]->GetComponent<Pickup>();
    // Raises the grab event itself, with a null argument in place of a hand.
    pickup->OnGrab.Invoke(nullptr, false);
    EXPECT_TRUE(poster->IsTornOut());
    // The poster switches itself off once torn, as its work is done after the first grab.
    EXPECT_FALSE(poster->IsEnabled());
    EXPECT_FALSE(roots[0]->GetComponent<Engine::Rigidbody>()->IsKinematic()) << "the mount comes loose";
    EXPECT_TRUE(roots[1]->GetComponent<Engine::Rigidbody>()->IsKinematic()) << "the held poster's own body stays";
    // A second grab must leave the torn state as it is.
    pickup->OnGrab.Invoke(nullptr, false);
    EXPECT_TRUE(poster->IsTornOut());
}

TEST_F(SmallPropsTest, AFoodCartRollsOnceItsSupportIsTakenOutUnlessItCannotBePushed)
{
    // Each pass builds its own cart and support from the same ids, and the checks go through the
    // roots of that pass.
    for (bool pushable : {true, false})
    {
        auto roots = Make({{{"id", 1},
                            {"name", "Cart"},
                            {"components",
                             {{{"type", "Rigidbody"}, {"isKinematic", true}},
                              {{"type", "FoodCartLogic"},
                               {"_pushable", pushable},
                               {"_rb", {{"ref", 1}, {"component", "Rigidbody"}}},
                               {"_supportSocket", {{"ref", 2}, {"component", "SocketBase"}}},
                               {"_objectsToEnable", {{{"ref", 3}}}}}}},
                            {"children", {{{"id", 3}, {"name", "Crumbs"}, {"active", false}}}}},
                           {{"id", 2}, {"name", "Support"}, {"components", {{{"type", "SocketBase"}}}}}});
        // Tells the cart that its support has gone, without anything having been attached to the
        // socket before.
        roots[1]->GetComponent<SocketBase>()->Unattached.Invoke(nullptr);
        auto* cart = roots[0]->GetComponent<FoodCartLogic>();
        EXPECT_EQ(cart->IsFree(), pushable);
        // Only a pushable cart has its body released. With _pushable false the body stays
        // kinematic and the crumbs stay hidden.
        EXPECT_EQ(!roots[0]->GetComponent<Engine::Rigidbody>()->IsKinematic(), pushable);
        EXPECT_EQ(roots[0]->GetTransform().Find("Crumbs")->GetGameObject().ActiveSelf(), pushable);
    }
}

TEST_F(SmallPropsTest, ABalloonWobblesWhileEnabledAndStopsWhenDisabled)
{
    auto roots = Make({{{"name", "Balloon"},
                        {"components",
                         {{{"type", "BalloonLogic"},
                           {"_punch", {0, 0.2, 0}},
                           {"_duration", 1.0},
                           {"_vibrato", 2},
                           {"_elasticity", 0.5}}}}}});
    auto* balloon = roots[0]->GetComponent<BalloonLogic>();
    EXPECT_TRUE(balloon->IsWobbling());
    // At sixty frames a second this is about 3.3 seconds, more than three times the _duration of
    // 1.0, so a wobble played only once would have ended.
    Frames(200);
    EXPECT_TRUE(balloon->IsWobbling()) << "for ever";
    balloon->SetEnabled(false);
    // No frame runs in between: disabling has to stop the wobble at once.
    EXPECT_FALSE(balloon->IsWobbling());
}

} // namespace
