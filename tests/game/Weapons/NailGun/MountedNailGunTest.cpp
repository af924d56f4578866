// The mounted nail gun: its hinged launch button fires a nail each time it goes down, its world button a nail
// per press, and a paw that grabs it fires one nail per trigger press however long the trigger is held, until
// it lets go.
#include "support/RuntimeFixture.h"

#include "LaunchButtonSupport.h"

#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/SurfaceMarker.h"
#include "Sockets/Buttons/WorldButton.h"
#include "Weapons/NailGun/Nail.h"
#include "Weapons/NailGun/NailGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// Puts a mounted gun, its hinged button and a paw in one scene. The tests raise button and paw
// events by hand and judge the result by how many nails have become active.
class MountedNailGunTest : public TestSupport::RuntimeFixture
{
protected:
    // Added while the fixture is constructed, so physics exists before SetUp spawns the bodies and
    // the articulated button.
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    WorldButton* Button = nullptr;
    ButtonAngular* Launch = nullptr;
    SurfaceMarker* Marker = nullptr;
    SurfaceDetector* Detector = nullptr;
    PawStatePoser* Poser = nullptr;
    std::vector<Nail*> Nails;

    void SetUp() override
    {
        // The nail objects and the references to them are built in the same loop, so the pool
        // lists ids 10 to 13 in the order of the nails' names. They start inactive, which is what
        // lets Fired tell a launched nail from a waiting one.
        nlohmann::json nails = nlohmann::json::array();
        nlohmann::json refs = nlohmann::json::array();
        for (int i = 0; i < 4; ++i)
        {
            const int id = 10 + i;
            nails.push_back({{"id", id},
                             {"name", "Nail" + std::to_string(i)},
                             {"active", false},
                             {"components",
                              {{{"type", "Rigidbody"}, {"mass", 0.05}, {"useGravity", false}},
                               {{"type", "SphereCollider"}, {"radius", 0.005}},
                               {{"type", "Nail"}, {"_rb", {{"ref", id}, {"component", "Rigidbody"}}}}}}});
            refs.push_back({{"ref", id}, {"component", "Nail"}});
        }
        // Three roots in a fixed order: gun, launch mount, paw. The lookups below index them as 0,
        // 1 and 2, so a new root belongs at the end. All three share one document because the gun
        // refers to the button link, id 7, under another root.
        const nlohmann::json document = {
            {"objects",
             {{{"id", 1},
               {"name", "MountedNailGun"},
               {"components",
                {{{"type", "BoxCollider"}, {"size", {0.1, 0.1, 0.2}}},
                 {{"type", "SurfaceMarker"}},
                 {{"type", "NailGun"},
                  {"_launchButton", {{"ref", 7}, {"component", "ButtonAngular"}}},
                  {"_worldButton", {{"ref", 4}, {"component", "WorldButton"}}},
                  {"_shootingPoint", {{"ref", 2}, {"component", "Transform"}}},
                  {"_surfaceMarker", {{"ref", 1}, {"component", "SurfaceMarker"}}},
                  {"_objectPool", {{"ref", 3}, {"component", "NailObjectPool"}}}}}},
               {"children",
                {{{"id", 2}, {"name", "ShootingPoint"}},
                 {{"id", 3},
                  {"name", "Nails"},
                  {"components", {{{"type", "NailObjectPool"}, {"_nails", refs}}}},
                  {"children", nails}},
                 {{"id", 4},
                  {"name", "Button"},
                  {"components", {{{"type", "BoxCollider"}}, {{"type", "WorldButton"}}}}}}}},
              NailGunTestSupport::LaunchButton(6, 7, 0.0f),
              {{"id", 5},
               {"name", "Paw"},
               {"components",
                {{{"type", "PawStatePoser"}},
                 {{"type", "SurfaceDetector"}, {"PawStatePoser", {{"ref", 5}, {"component", "PawStatePoser"}}}}}}}}}};
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Frame();
        Marker = roots[0]->GetComponent<SurfaceMarker>();
        Button = roots[0]->GetTransform().Find("Button")->GetGameObject().GetComponent<WorldButton>();
        Launch = roots[1]->GetComponentInChildren<ButtonAngular>();
        Detector = roots[2]->GetComponent<SurfaceDetector>();
        Poser = roots[2]->GetComponent<PawStatePoser>();
        // The search includes inactive nails and its order is not relied on. One pass per name
        // puts Nail0 to Nail3 into the list in turn.
        for (int i = 0; i < 4; ++i)
            for (Nail* nail : PersistentScene().FindObjectsOfType<Nail>(true))
                if (nail->GetGameObject().GetName() == "Nail" + std::to_string(i))
                    Nails.push_back(nail);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a short list.
        ASSERT_EQ(Nails.size(), 4u);
    }
    ~MountedNailGunTest() override { PersistentScene().DestroyAll(); }

    // Counts active nails, not shots. With four nails the result cannot exceed 4, and a nail that
    // is launched again while active adds nothing, so a test that fires more than four times needs
    // another measure.
    int Fired() const
    {
        int fired = 0;
        for (const Nail* nail : Nails)
            fired += nail->GetGameObject().ActiveSelf() ? 1 : 0;
        return fired;
    }
};
} // namespace

TEST_F(MountedNailGunTest, TheHingedLaunchButtonFiresANailEachTimeItGoesDownAndNotWhenItComesUp)
{
    // The helper sets the joint and updates the button itself, so no frame is needed between
    // turns. The step angle is 10 degrees: 5 stays short of it, 15 passes it, and 2 brings the
    // button back below it so that the next 15 counts as a new press.
    const auto turn = [&](float degrees) { NailGunTestSupport::Turn(*Launch, degrees); };
    turn(5.0f);
    EXPECT_EQ(Fired(), 0) << "short of its step angle";
    turn(15.0f);
    EXPECT_EQ(Fired(), 1);
    turn(2.0f);
    EXPECT_EQ(Fired(), 1) << "coming back up fires nothing";
    turn(15.0f);
    EXPECT_EQ(Fired(), 2);
}

TEST_F(MountedNailGunTest, EachPressOfTheWorldButtonFiresANail)
{
    EXPECT_EQ(Fired(), 0);
    // Raises the button's event directly, so this covers the gun's reaction and not how the button
    // detects a touch. No frame passes between the presses, and each must still fire.
    Button->OnPressed.Invoke();
    EXPECT_EQ(Fired(), 1);
    Button->OnPressed.Invoke();
    EXPECT_EQ(Fired(), 2);
}

TEST_F(MountedNailGunTest, AGrabbingPawsTriggerFiresOneNailPerPressUntilThePawLetsGo)
{
    // This press is never released before the grab, and the first press after the grab still
    // fires. A press made while nobody holds the gun must therefore not count as a held trigger.
    Poser->OnTriggerPressed.Invoke();
    EXPECT_EQ(Fired(), 0) << "no paw holds it";

    // The event carries the paw's detector, whose link to the poser is what ties this paw's
    // trigger to the gun.
    Marker->OnSurfaceGrab.Invoke(*Detector, *Marker);
    Poser->OnTriggerPressed.Invoke();
    // A second press without a release in between stands for a trigger that is held down.
    Poser->OnTriggerPressed.Invoke();
    EXPECT_EQ(Fired(), 1) << "a held trigger fires once";
    Poser->OnTriggerUnpressed.Invoke();
    Poser->OnTriggerPressed.Invoke();
    EXPECT_EQ(Fired(), 2) << "released and pressed again, the next nail";

    Marker->OnSurfaceRelease.Invoke(*Detector, *Marker);
    // The trigger is released first, so the press after it would count as a new one. That leaves
    // the paw's letting go as the reason nothing fires.
    Poser->OnTriggerUnpressed.Invoke();
    Poser->OnTriggerPressed.Invoke();
    EXPECT_EQ(Fired(), 2) << "the paw let go";
}
