// The nail gun on a scene of its own with real physics: nails fly from the shooting point, pass through
// what is not a decoration or a character, stick in and push what is, follow it, and survive it being
// pooled or destroyed; the ring hands out the oldest nail again, stuck or not.
#include "support/RuntimeFixture.h"

#include "LaunchButtonSupport.h"

#include "Weapons/NailGun/Nail.h"
#include "Weapons/NailGun/NailGunPickup.h"
#include "Weapons/NailGun/NailObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The tests rely on nails sticking to characters and decorations and flying through ground. The
// pickup layer is the one the nails themselves are on.
constexpr int GroundLayer = 6;
constexpr int PickupLayer = 9;
constexpr int CharacterLayer = 10;
constexpr int DecorationsLayer = 12;

// Sets up a gun at the origin firing along +z with a pool of two nails. Tests place boxes in the
// line of fire, shoot, and step physics until the nail sticks.
class NailGunTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));

    // The base runtime, the physics member and the null defaults of the pointers declared further
    // down are all initialised before this body runs, so it can spawn the scene and fill the
    // pointers in.
    NailGunTest()
    {
        nlohmann::json nails = nlohmann::json::array();
        nlohmann::json refs = nlohmann::json::array();
        // Two nails are the smallest ring in which one can be stuck while another flies, and they
        // make the third shot reuse the first nail. Their colliders are triggers, so physics does
        // not stop them or push what they touch; sticking and pushing have to come from the nail's
        // own code.
        for (int i = 0; i < 2; ++i)
        {
            const int id = 10 + i;
            nails.push_back({{"id", id},
                             {"name", "Nail" + std::to_string(i)},
                             {"layer", PickupLayer},
                             {"active", false},
                             {"components",
                              {{{"type", "Rigidbody"}, {"mass", 0.05}, {"useGravity", false}},
                               {{"type", "SphereCollider"}, {"radius", 0.02}, {"isTrigger", true}},
                               {{"type", "Nail"}, {"_rb", {{"ref", id}, {"component", "Rigidbody"}}}}}}});
            refs.push_back({{"ref", id}, {"component", "Nail"}});
        }
        const nlohmann::json gun = {{"id", 1},
                                    {"name", "NailGun"},
                                    {"components",
                                     {{{"type", "NailGunPickup"},
                                       {"_shootingPoint", {{"ref", 2}, {"component", "Transform"}}},
                                       {"_objectPool", {{"ref", 3}, {"component", "NailObjectPool"}}},
                                       {"_launchButton", {{"ref", 5}, {"component", "ButtonAngular"}}},
                                       {"_shootForce", 10}}}},
                                    {"children",
                                     {{{"id", 2}, {"name", "ShootingPoint"}},
                                      {{"id", 3},
                                       {"name", "Nails"},
                                       {"components", {{{"type", "NailObjectPool"}, {"_nails", refs}}}},
                                       {"children", nails}}}}};
        // Its hinged launch button, off to the side of the line of fire.
        const nlohmann::json launch = NailGunTestSupport::LaunchButton(4, 5, 3.0f);
        // The order of the objects decides the indices used below: gun first, launch mount second.
        // The mount stands at x = 3, well clear of the target boxes, which reach only half a metre
        // to each side.
        auto roots = Spawn({{"objects", {gun, launch}}});
        Gun = roots[0]->GetComponent<NailGunPickup>();
        Launch = roots[1]->GetComponentInChildren<ButtonAngular>();
        Pool = roots[0]->GetTransform().Find("Nails")->GetGameObject().GetComponent<NailObjectPool>();
    }
    // Destroys the objects while the runtime and its physics system still exist, since a
    // destructor body runs before the base fixture is torn down.
    ~NailGunTest() override { PersistentScene().DestroyAll(); }

    std::vector<GameObject*> Spawn(const nlohmann::json& document)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        // One frame runs before the objects are returned, so a new box has already been through a
        // step when the test fires at it.
        Frame();
        return roots;
    }
    // A box across the line of fire (+z from the origin) at distance z, dynamic or fixed.
    GameObject& Box(const char* name, int layer, float z, bool dynamic)
    {
        // The box is 0.2 metres thick, so its near face lies 0.1 metres before z. Without the
        // rigidbody added below it is a fixed collider that a nail cannot move.
        nlohmann::json components = {{{"type", "BoxCollider"}, {"size", {1, 1, 0.2}}}};
        if (dynamic)
            components.push_back({{"type", "Rigidbody"}, {"mass", 50}, {"useGravity", false}});
        return *Spawn({{"objects",
                        {{{"name", name},
                          {"layer", layer},
                          {"transform", {{"position", {0, 0, z}}}},
                          {"components", components}}}}})[0];
    }
    // Runs physics steps until the nail sticks, at most two seconds.
    bool RunUntilStuck(const Nail& nail)
    {
        // 120 frames are two seconds at 60 a second. The loop ends on the first frame in which the
        // nail is stuck, so callers see the target right after the hit, and a nail that never
        // sticks gives false instead of hanging the test.
        for (int i = 0; i < 120 && !nail.IsStuck(); ++i)
            Frame();
        return nail.IsStuck();
    }

    NailGunPickup* Gun = nullptr;
    ButtonAngular* Launch = nullptr;
    NailObjectPool* Pool = nullptr;
};
} // namespace

TEST_F(NailGunTest, ItsHingedLaunchButtonFiresANailEachTimeItGoesDown)
{
    const auto turn = [&](float degrees) { NailGunTestSupport::Turn(*Launch, degrees); };
    // Searches the whole scene, inactive nails included, because nails do not stay under the pool.
    // The count stops at 2, the size of the ring, so a third shot would not show here.
    const auto fired = [&]
    {
        int count = 0;
        for (const Nail* nail : PersistentScene().FindObjectsOfType<Nail>(true))
            count += nail->GetGameObject().ActiveSelf() ? 1 : 0;
        return count;
    };
    turn(15.0f);
    EXPECT_EQ(fired(), 1);
    turn(0.0f);
    EXPECT_EQ(fired(), 1) << "coming back up fires nothing";
    turn(15.0f);
    EXPECT_EQ(fired(), 2);
}

TEST_F(NailGunTest, ANailPassesOtherLayersSticksInACharacterPushesItAndFollowsIt)
{
    // The wall stands between the gun and the pedestrian, so the nail has to cross it to reach z =
    // 2.5.
    Box("Wall", GroundLayer, 1.0f, false);
    GameObject& pedestrian = Box("Pedestrian", CharacterLayer, 2.5f, true);
    ASSERT_EQ(Pool->Queue().Size(), 2u);
    // The front of the queue is the nail the next shot will use, so it has to be read before
    // firing.
    Nail* nail = Pool->Queue().Front();
    EXPECT_EQ(nail->GetTransform().GetParent(), nullptr) << "nails leave the pool for the scene root";

    Gun->Use();
    EXPECT_TRUE(nail->GetGameObject().ActiveSelf());
    ASSERT_TRUE(RunUntilStuck(*nail));
    EXPECT_EQ(nail->StuckTo(), &pedestrian.GetTransform()) << "the wall is not a stuck layer";
    EXPECT_EQ(nail->GetTransform().GetParent(), nullptr);
    auto* body = pedestrian.GetComponent<Rigidbody>();
    // A nail of 0.05 kg would need 1000 metres per second to give a 50 kg body this speed by
    // momentum alone, so the push is applied as a speed of its own and not taken from the
    // collision.
    EXPECT_NEAR(body->GetVelocity().z, 1.0f, 0.05f) << "the nail pushes by one metre per second";
    EXPECT_TRUE(nail->GetGameObject().GetComponent<Rigidbody>()->IsKinematic());

    const Vector3 offset = nail->GetTransform().GetPosition() - pedestrian.GetTransform().GetPosition();
    // Made kinematic so that the speed from the hit no longer carries the box on and it stays
    // where it is put. The nail is not its child, so it must catch up by itself within the next
    // frame.
    body->SetIsKinematic(true);
    pedestrian.GetTransform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    Frame();
    const Vector3 moved = nail->GetTransform().GetPosition() - pedestrian.GetTransform().GetPosition();
    EXPECT_NEAR(moved.x - offset.x, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.z - offset.z, 0.0f, 1e-3f);
}

TEST_F(NailGunTest, AStuckNailOutlivesWhatItIsStuckInBeingPooledOrDestroyed)
{
    // Both cases run on the same ring. A fired nail moves to the back, so the second pass finds
    // the other nail at the front.
    for (const bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "pooled");
        GameObject& target =
            Box(destroy ? "Bin" : "Pedestrian", destroy ? DecorationsLayer : CharacterLayer, 2.0f, false);
        Nail* nail = Pool->Queue().Front();
        Gun->Use();
        ASSERT_TRUE(RunUntilStuck(*nail));
        ASSERT_EQ(nail->StuckTo(), &target.GetTransform());

        if (destroy)
            Object::Destroy(&target);
        else
            target.SetActive(false);
        Frames(2);
        ASSERT_EQ(Pool->Queue().InOrder().size(), 2u);
        // With two nails in the ring, index 1 is the back, where the nail just fired now sits.
        EXPECT_NE(Pool->Queue().InOrder()[1], nullptr) << "the nail is still in the ring";
        EXPECT_TRUE(nail->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(nail->StuckTo(), destroy ? nullptr : &target.GetTransform()) << "a pooled pedestrian keeps its nail";
        if (!destroy)
        {
            // Being switched off and on again must leave the link intact, as the nail is expected
            // to be stuck to the same object afterwards.
            target.SetActive(true);
            Frame();
            EXPECT_EQ(nail->StuckTo(), &target.GetTransform());
            // Both passes put their target at z = 2, so this one has to be gone before the next is
            // spawned in the same place.
            Object::Destroy(&target);
            Frame();
        }
    }
}

TEST_F(NailGunTest, TheRingRelaunchesTheOldestNailEvenWhenItIsStuck)
{
    Box("Pedestrian", CharacterLayer, 2.0f, false);
    Nail* first = Pool->Queue().Front();
    Gun->Use();
    ASSERT_TRUE(RunUntilStuck(*first));
    // The second shot uses the other nail and the third comes round to the first, which is still
    // stuck at that moment.
    Gun->Use();
    Gun->Use();
    EXPECT_FALSE(first->IsStuck());
    EXPECT_EQ(first->StuckTo(), nullptr);
    // The body was made kinematic when the nail stuck, and it has to be dynamic again for the new
    // shot to fly.
    EXPECT_FALSE(first->GetGameObject().GetComponent<Rigidbody>()->IsKinematic());
    // The box's near face is at z = 1.9, so a position below 0.5 shows that the nail left its old
    // place.
    EXPECT_LT(first->GetTransform().GetPosition().z, 0.5f) << "relaunched from the shooting point";
    EXPECT_TRUE(RunUntilStuck(*first)) << "and it sticks again";
}
