// A gun on a real physics scene: the main camera at the origin looking along +z, the effects pool with its
// rings under the pool registry, the tick service, and the gun in a paw (its main grip marked held). Targets
// are placed 3 m in front of the camera.
#include "support/RuntimeFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Breakables/Breakable.h"
#include "Sockets/HitReciever/HitReciever.h"
#include "Weapons/Attack/PlayerAttackService.h"
#include "Weapons/Guns/Gun.h"
#include "Weapons/Pools/VFXObjectPool.h"
#include "Weapons/Scope/SniperScopeController.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// Watches a shot from three sides: Shots counts the gun's own event, PlayerShots the hub's, and
// Hits collects what a target's receiver reports. A test calls MakeGun once, after SetUp. A second
// call would subscribe to the hub again and count each player shot twice.
class GunTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    DiContainer Container{Runtime};
    GameplayEventSystem Hub;
    VFXObjectPool* Effects = nullptr;
    Gun* TheGun = nullptr;
    GripBase* Grip = nullptr;
    int Shots = 0;
    int PlayerShots = 0;
    std::vector<HitParams> Hits;

    void SetUp() override
    {
        // Without gravity a loose target stays in the line of fire, and any speed it gains comes
        // from the shot.
        Simulation.SetGravity({0, 0, 0});
        Container.Bind<GameplayEventSystem>().FromInstance(Hub);
        // The roots come back in the order written here, and the lines below pick them by index: 0
        // is the tick service, 1 the camera and 2 the pools. Moving an object means changing those
        // indices.
        auto systems = Spawn(R"({"objects": [
            {"name": "Ticks", "components": [{"type": "PersistentUpdateService", "maxRegularUpdateCount": 16,
              "maxFixedUpdateCount": 16, "maxLateUpdateCount": 16}]},
            {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1, 0]},
             "components": [{"type": "Camera"}]},
            {"id": 10, "name": "Pools", "components": [{"type": "ObjectPoolMaster"}], "children": [
              {"name": "Effects", "components": [{"type": "VFXObjectPool",
                "_defaultGunHitDecals": [{"ref": 11, "component": "ParticleSystem"}, {"ref": 12, "component": "ParticleSystem"}],
                "_hitEffect": [{"ref": 13, "component": "ParticleSystem"}]}], "children": [
                {"id": 11, "name": "Decal", "active": false, "components": [{"type": "ParticleSystem"}]},
                {"id": 12, "name": "Decal", "active": false, "components": [{"type": "ParticleSystem"}]},
                {"id": 13, "name": "HitEffect", "active": false, "components": [{"type": "ParticleSystem"}]}]}]}]})");
        // These bindings are made only after the objects exist, so what is spawned later, such as
        // the gun, can be given them, while the objects in this first document were injected
        // without them.
        Container.Bind<PersistentUpdateService>().FromInstance(*systems[0]->GetComponent<PersistentUpdateService>());
        Container.Bind<ObjectPoolMaster>().FromInstance(*systems[2]->GetComponent<ObjectPoolMaster>());
        Effects = systems[2]->GetComponentInChildren<VFXObjectPool>();
        Frame();
    }
    // Members are destroyed after this body but before the base class, so without this call the
    // scene's objects would outlive the Container and Hub they were injected from.
    ~GunTest() override { PersistentScene().DestroyAll(); }

    std::vector<GameObject*> Spawn(const char* text) { return Spawn(nlohmann::json::parse(text)); }
    // Every root is injected before EndBatch closes the batch, so components have their
    // dependencies by then. The scene keeps the objects, and the returned pointers are only for
    // looking at them.
    std::vector<GameObject*> Spawn(const nlohmann::json& document)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    // A gun beside the camera, held by the right paw unless told otherwise.
    void MakeGun(nlohmann::json fields, bool rightPaw = true, nlohmann::json extra = nullptr)
    {
        // The caller's fields are taken by value and completed here. These keys overwrite any the
        // caller set, while ammunition, cooldown and damage are left to each test. The refs point
        // at ids in the document below: 1 is the gun itself and 2 its muzzle.
        fields["type"] = "Gun";
        fields["_shotOrigin"] = {{"ref", 2}, {"component", "Transform"}};
        fields["_rigidbody"] = {{"ref", 1}, {"component", "Rigidbody"}};
        // Layer 10 is the one that the character target in the table of struck things is placed
        // on.
        fields["_characterLayerMask"] = 1 << 10;
        fields["_hitImpulse"] = 2;
        nlohmann::json document = {
            {"objects",
             {{{"id", 1},
               {"name", "Gun"},
               {"transform", {{"position", {0.5, 0.8, 0.3}}}},
               {"components",
                {{{"type", "Rigidbody"}, {"useGravity", false}},
                 {{"type", "BoxCollider"}, {"size", {0.1, 0.1, 0.3}}},
                 {{"type", "Pickup"}, {"_mainGrip", {{"ref", 1}, {"component", "GripCollider"}}}},
                 {{"type", "GripCollider"}},
                 fields}},
               {"children",
                {{{"id", 2}, {"name", "Muzzle"}, {"transform", {{"position", {0, 0, 0.2}}}}},
                 {{"id", 3}, {"name", "Scope"}, {"active", false}, {"components", {{{"type", "Camera"}}}}}}}}}}};
        // The extra argument may be null, one component or an array of them. Anything but an array
        // is wrapped in one, so the default null becomes a one-element list whose only entry is
        // skipped.
        for (const nlohmann::json& component : extra.is_array() ? extra : nlohmann::json::array({extra}))
            if (!component.is_null())
                document["objects"][0]["components"].push_back(component);
        GameObject* gun = Spawn(document)[0];
        TheGun = gun->GetComponent<Gun>();
        Grip = gun->GetComponent<GripBase>();
        TheGun->OnShoot.Subscribe([this] { ++Shots; });
        Hub.OnPlayerShot.Subscribe([this](Weapon*) { ++PlayerShots; });
        Frame();
        if (rightPaw)
            Grip->GrabRight(nullptr);
        else
            Grip->GrabLeft(nullptr);
        // The flag is true for the left paw, hence the negation. The grab has to be both started
        // and ended for the gun to count as held.
        Grip->OnEndGrab(!rightPaw);
    }

    // Rounds to whole frames at sixty a second, so 0.1 s is 6 frames and 0.25 s is 15.
    void Wait(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Frame();
    }
};
} // namespace

TEST_F(GunTest, AnEmptyAutomaticGunClicksOncePerPressAndSpendsNothing)
{
    MakeGun({{"_automatic", true}, {"_ammoCount", 0}, {"_currentAmmoCount", 0}});
    // Half a second of ticks gives a gun that was still firing many chances to shoot, so the zero
    // counts below cover more than the first attempt.
    TheGun->StartAutoShoot();
    Wait(0.5f);
    EXPECT_FALSE(TheGun->AutoShoot()) << "the empty click ends the press's fire";
    EXPECT_EQ(Shots, 0);
    EXPECT_EQ(PlayerShots, 0);
    // Zero is the value before any shot, so the empty click has not set a time for the next one.
    EXPECT_EQ(TheGun->NextShotTime(), 0.0f) << "no cooldown";
    EXPECT_EQ(TheGun->CurrentAmmoCount(), 0);
}

// With a cooldown of 0.25 s, the presses come at 0, 0.1, 0.3 and 0.6 s. The first and third fire,
// the second falls within the cooldown, and the fourth finds both rounds spent.
TEST_F(GunTest, ShotsFollowTheCooldownTheRightPawAndTheRounds)
{
    MakeGun({{"_ammoCount", 2}, {"_currentAmmoCount", 2}, {"_shotCooldown", 0.25}});
    TheGun->Use();
    Wait(0.1f);
    TheGun->Use();
    EXPECT_EQ(Shots, 1) << "0.1 s later the cooldown swallows the press";
    Wait(0.2f);
    TheGun->Use();
    EXPECT_EQ(Shots, 2);
    EXPECT_EQ(PlayerShots, 2);
    // This wait is longer than the cooldown, so only the empty count can refuse the next press.
    Wait(0.3f);
    TheGun->Use();
    EXPECT_EQ(Shots, 2) << "no rounds left";
    TheGun->InfiniteAmmo = true;
    // No time passes since the refused press, so this shot also shows that a press without rounds
    // starts no cooldown.
    TheGun->Use();
    EXPECT_EQ(Shots, 3) << "infinite ammunition fires whatever the count";
}

TEST_F(GunTest, OnlyTheRightPawFiresIt)
{
    // The gun is loaded, so nothing but the paw holding it can keep it from firing.
    MakeGun({{"_ammoCount", 5}, {"_currentAmmoCount", 5}}, false);
    TheGun->Use();
    EXPECT_EQ(Shots, 0);
    EXPECT_EQ(TheGun->CurrentAmmoCount(), 5);
}

TEST_F(GunTest, WhatTheRayStrikesDecidesHitDecalPushAndEffect)
{
    struct Case
    {
        const char* Name;
        const char* Target;
        // What one shot at the target must cause: a report to its receiver, a decal, the hit
        // effect and a push to its body. Broken is for breakables and defaults to false, so the
        // other rows can leave it out.
        bool Receiver, Decal, Effect, Pushed;
        bool Broken = false;
    };
    // Read together, the rows give the order of precedence. A receiver counts even when it sits on
    // the body and not on the struck part, and a loose body that has one is not pushed. A
    // character is reported to its receiver but shows the effect in place of a decal. A breakable
    // shows the effect whether or not it may break.
    const Case cases[] = {
        {"a wall with a receiver",
         R"({"name": "Target", "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}, {"type": "HitReciever"}]})",
         true, true, false, false},
        {"a loose body",
         R"({"name": "Target", "components": [{"type": "Rigidbody", "useGravity": false},
             {"type": "BoxCollider", "size": [4, 4, 0.2]}]})",
         false, false, true, true},
        {"a body part whose body has the receiver",
         R"({"name": "Target", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "HitReciever"}],
             "children": [{"name": "Part", "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}]}]})",
         true, true, false, false},
        {"a character",
         R"({"name": "Target", "layer": 10, "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]},
             {"type": "HitReciever"}]})",
         true, false, true, false},
        {"a bare wall", R"({"name": "Target", "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}]})", false,
         true, false, false},
        {"a part of a breakable that may break",
         R"({"name": "Target", "components": [{"type": "Breakable"}],
             "children": [{"name": "Part", "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}]}]})",
         false, false, true, false, true},
        {"a breakable that may not break",
         R"({"name": "Target", "components": [{"type": "Breakable", "IsCanBreak": false},
             {"type": "BoxCollider", "size": [4, 4, 0.2]}]})",
         false, false, true, false, false},
    };
    // One gun serves all seven rows at a round each, so ten rounds suffice, and without a cooldown
    // no row has to wait for the one before.
    MakeGun({{"_ammoCount", 10}, {"_currentAmmoCount", 10}, {"_damage", 7}, {"_shotCooldown", 0}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        nlohmann::json target = nlohmann::json::parse(c.Target);
        // The target shares the camera's x and y, so the ray along +z meets the middle of its box.
        target["transform"] = {{"position", {0, 1, 3}}};
        GameObject* object = Spawn(nlohmann::json{{"objects", {target}}})[0];
        Hits.clear();
        // The receiver is looked up on the root, which is also where the row with a separate body
        // part keeps it. Rows without one leave Hits empty.
        if (auto* receiver = object->GetComponent<HitReciever>())
            receiver->OnHit.Subscribe([this](HitParams hit) { Hits.push_back(hit); });
        Frame();
        if (object->GetComponent<Breakable>() != nullptr)
            Wait(3.1f); // past the window after waking in which nothing breaks it
        // Decals and effects from earlier rows are still around as scene roots. Switching them off
        // first means that any found active after the shot belong to this row.
        for (GameObject* root : PersistentScene().RootObjects())
            if (root->GetName() == "Decal" || root->GetName() == "HitEffect")
                root->SetActive(false);
        // No frame runs between the shot and the checks, so the hit, the decal, the effect and the
        // break all have to happen within this call.
        TheGun->Use();
        bool decal = false;
        bool effect = false;
        for (GameObject* root : PersistentScene().RootObjects())
        {
            decal = decal || (root->GetName() == "Decal" && root->ActiveSelf());
            effect = effect || (root->GetName() == "HitEffect" && root->ActiveSelf());
        }
        EXPECT_EQ(Hits.size(), c.Receiver ? 1u : 0u);
        if (!Hits.empty())
        {
            EXPECT_EQ(Hits[0].Damage, 7);
            EXPECT_EQ(Hits[0].ImpulseTrigger, Hits[0].HitReciever.Get()->ImpulseTrigger());
            // The box is 0.2 deep and centred at z = 3, so its near face is at 2.9.
            EXPECT_NEAR(Hits[0].Point.z, 2.9f, 1e-3f);
        }
        EXPECT_EQ(decal, c.Decal);
        EXPECT_EQ(effect, c.Effect);
        if (auto* breakable = object->GetComponent<Breakable>())
        {
            EXPECT_EQ(breakable->IsBreaked, c.Broken);
        }
        Wait(0.1f); // forces reach the body with the physics steps
        if (auto* body = object->GetComponent<Rigidbody>())
        {
            // Compared both ways: a pushed body must move faster than 1, and a body whose receiver
            // took the hit must not.
            EXPECT_EQ(Magnitude(body->GetVelocity()) > 1.0f, c.Pushed);
        }
        // The next target takes the same place, so this one has to be gone first or it would catch
        // the ray.
        Object::Destroy(object);
        Frame();
    }
}

TEST_F(GunTest, ADecalFollowsTheBodyItStruckWithoutBecomingItsChild)
{
    MakeGun({{"_ammoCount", 1}, {"_currentAmmoCount", 1}});
    // The door is twice as wide through its scale, so a decal parented to it would inherit the
    // stretch. Being kinematic, it moves only where the test puts it.
    GameObject* door = Spawn(R"({"objects": [{"name": "Door", "transform": {"position": [0, 1, 3], "scale": [2, 1, 1]},
        "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 4, 0.2]},
        {"type": "HitReciever"}]}]})")[0];
    Frame();
    TheGun->Use();
    Transform* decal = nullptr;
    for (GameObject* root : PersistentScene().RootObjects())
        if (root->GetName() == "Decal" && root->ActiveSelf())
            decal = &root->GetTransform();
    ASSERT_NE(decal, nullptr);
    // The decal has to keep this distance when the door jumps 5 m sideways. Comparing offsets
    // avoids depending on exactly where it was placed.
    const Vector3 offset = decal->GetPosition() - door->GetTransform().GetPosition();
    door->GetTransform().SetPosition({5, 1, 3});
    Frame();
    EXPECT_LT(Distance(decal->GetPosition() - door->GetTransform().GetPosition(), offset), 1e-4f);
    EXPECT_EQ(decal->GetParent(), nullptr);
    EXPECT_EQ(decal->GetLocalScale(), Vector3(1.0f)) << "the door's stretch is not the decal's";
    // The decal pointer stays usable after this because the decal is a root of its own and is not
    // destroyed along with the door. It has two frames in which to switch itself off.
    Object::Destroy(door);
    Frame();
    Frame();
    EXPECT_FALSE(decal->GetGameObject().ActiveSelf()) << "it goes with the door";
}

TEST_F(GunTest, HoldingTheButtonFiresAnAutomaticGunEachCooldownUntilReleaseOrDrop)
{
    MakeGun({{"_automatic", true}, {"_ammoCount", 50}, {"_currentAmmoCount", 50}, {"_shotCooldown", 0.1}});
    PlayerAttackService attacks;
    int attacks_ = 0;
    attacks.OnAttack.Subscribe(
        [&](Pickup* pickup, bool usable)
        {
            EXPECT_EQ(pickup, Grip->GetPickup());
            EXPECT_TRUE(usable);
            ++attacks_;
        });
    // The service has to be told what the right paw holds before the button is pressed, since the
    // press itself names no weapon.
    attacks.OnItemGrabbed(Grip, HandType::Right);
    attacks.HitPressed();
    EXPECT_EQ(Shots, 0) << "the gun's tick fires it, not the press";
    Frame();
    EXPECT_EQ(Shots, 1);
    Wait(0.5f);
    // The first shot plus five more in 0.5 s make 6. One either way is allowed because shots can
    // only fall on frame boundaries.
    EXPECT_NEAR(Shots, 6, 1) << "one shot per 0.1 s cooldown";
    EXPECT_EQ(attacks_, Shots) << "every shot is an attack";
    attacks.HitReleased();
    const int released = Shots;
    // Three cooldowns long, so a gun still firing would be noticed.
    Wait(0.3f);
    EXPECT_EQ(Shots, released);

    attacks.HitPressed();
    Wait(0.2f);
    // The button is still down at this point, so it is the drop alone that has to stop the fire.
    attacks.OnItemReleased(Grip, HandType::Right);
    const int dropped = Shots;
    Wait(0.3f);
    EXPECT_EQ(Shots, dropped) << "dropping the gun ends its fire";
    EXPECT_FALSE(TheGun->AutoShoot());
}

TEST_F(GunTest, TheScopeGivesBackTheFlagsAndCameraItFoundWhenItGoesDown)
{
    // The refs use the ids from MakeGun's document: 1 is the gun, 2 the muzzle and 3 the inactive
    // child with the scope's own camera.
    MakeGun({{"_weaponType", 8}, {"_ammoCount", 5}, {"_currentAmmoCount", 5}}, true,
            {{"type", "SniperScopeController"},
             {"_gun", {{"ref", 1}, {"component", "Gun"}}},
             {"_scope", {{"ref", 3}, {"component", "Transform"}}},
             {"_shootingPoint", {{"ref", 2}, {"component", "Transform"}}}});
    auto* scope = TheGun->GetComponent<SniperScopeController>();
    ASSERT_NE(scope, nullptr);
    Camera* main = Camera::Main(Runtime);
    ASSERT_NE(main, nullptr);
    GameObject& scopeObject = TheGun->GetTransform().Find("Scope")->GetGameObject();
    int inScope = 0;
    int outOfScope = 0;
    Hub.OnInScope.Subscribe([&] { ++inScope; });
    Hub.OnOutOfScope.Subscribe([&] { ++outOfScope; });
    struct Case
    {
        bool ShotEffect, Recoil;
    };
    // Each combination has at least one flag set, so there is always something for the scope to
    // switch off and give back. The mixed ones would expose a scope that restores both to true or
    // swaps them.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "effect " << c.ShotEffect << ", recoil " << c.Recoil);
        TheGun->playShotEffect = c.ShotEffect;
        TheGun->useRecoilOnShot = c.Recoil;
        scope->ScopePressed();
        ASSERT_TRUE(scope->IsActive());
        EXPECT_TRUE(scopeObject.ActiveSelf());
        EXPECT_FALSE(main->IsEnabled());
        EXPECT_FALSE(TheGun->playShotEffect);
        EXPECT_FALSE(TheGun->useRecoilOnShot);
        // The same call raises and lowers the scope, so this second press takes it down.
        scope->ScopePressed();
        EXPECT_FALSE(scope->IsActive());
        EXPECT_FALSE(scopeObject.ActiveSelf());
        EXPECT_TRUE(main->IsEnabled());
        EXPECT_EQ(TheGun->playShotEffect, c.ShotEffect);
        EXPECT_EQ(TheGun->useRecoilOnShot, c.Recoil);
    }
    // One raise and one lowering for each of the three rows, counted before the drop below adds
    // another pair.
    EXPECT_EQ(inScope, 3);
    EXPECT_EQ(outOfScope, 3);

    // Letting go while scoped takes the scope down; with the rifle on the ground a press does nothing.
    scope->ScopePressed();
    Grip->DropRight();
    // False stands for the right paw here, as in MakeGun. The drop is completed by this call, just
    // as a grab is by OnEndGrab.
    Grip->OnEndUngrab(false);
    EXPECT_FALSE(scope->IsActive());
    EXPECT_TRUE(main->IsEnabled());
    scope->ScopePressed();
    EXPECT_FALSE(scope->IsActive());
}

TEST_F(GunTest, EachShotPlaysTheGunsOwnKick)
{
    // Two extra components go in as an array this time. The clip does not start by itself, so the
    // animation is still at rest before the shot and the playing seen after it comes from the
    // shot.
    MakeGun(
        {{"_ammoCount", 2}, {"_currentAmmoCount", 2}}, true,
        nlohmann::json::array({{{"type", "Animation"}, {"clip", "animations/GunKick"}, {"playAutomatically", false}},
                               {{"type", "GunAnimator"},
                                {"_gun", {{"ref", 1}, {"component", "Gun"}}},
                                {"_animation", {{"ref", 1}, {"component", "Animation"}}}}}));
    auto* animation = TheGun->GetComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->IsPlaying());
    TheGun->Use();
    // Checked without a frame in between: the kick has to start within the shot's own call.
    EXPECT_TRUE(animation->IsPlaying("GunKick"));
    Wait(0.3f);
    EXPECT_FALSE(animation->IsPlaying()) << "the kick plays once";
}
