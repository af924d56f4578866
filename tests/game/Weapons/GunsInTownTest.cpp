// The guns in the town as the game loads it, played by touch: the pistol from its stand shoots a decal onto the poop
// wall and knocks out a pedestrian (wanted level up), the sniper's scope zooms and gives the view back (headless Mesa,
// with the field-of-view feature the game adds), and an empty paw's swing knocks out a pedestrian in front of the bird
// and not one behind it.
#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandAttractor.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/InteractionHoverService.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"
#include "Police/Wanted/WantedSystem.h"
#include "Sockets/Buttons/WorldButton.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Guns/Gun.h"
#include "Weapons/Harpoon/Harpoon.h"
#include "Weapons/Harpoon/HarpoonArrowPreview.h"
#include "Weapons/Harpoon/HarpoonGun.h"
#include "Weapons/ItemSkinService/ItemSkinService.h"
#include "Weapons/NailGun/Nail.h"
#include "Weapons/NailGun/NailGun.h"
#include "Weapons/NailGun/NailGunPickup.h"
#include "Weapons/Nunchaku/NunchakuChain.h"
#include "Weapons/Pools/VFXObjectPool.h"
#include "Weapons/Scope/SniperScopeController.h"
#include "Weapons/Spawns/WeaponSpawn.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/pipeline/CustomFovFeature.h"

using namespace Engine;

namespace
{
// Common ground for the tests below, which use the Town, Bird, Hud and Grabber of the base
// fixture. They act through the screen: drags turn the view, presses and taps fire. Placing the
// bird with Teleport spares the walk there.
class GunsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion in a called function returns from that function alone, so this wrapper
        // is what stops SetUp from running frames on a town that failed to load.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
    }

    // The drag turns the view from where it already points, so it ends facing east (+x) only from
    // the heading the bird starts with. It is half of the 1080 drag that makes a half turn, hence
    // a quarter turn. A second call would turn the bird past east.
    void FaceEast() { DragFreeScreen({540.0f, 0.0f}); }
    // Looks down, then up a little at a time (drags short enough to count as taps turn nothing) until the sight,
    // settled, rests on a part of `target` that takes hits.
    bool AimAt(const GameObject& target)
    {
        // The receiver has to sit on the struck collider's own object. A hit on a part of the
        // target without one doesn't end the search, because a shot there would prove nothing
        // about damage. The result is false if no such part comes under the sight, so callers
        // assert it.
        return LookUpUntil(60.0f,
                           [&](const RaycastHit& hit) {
                               return hit.collider.Get()->GetGameObject().GetComponent<HitRecieverBase>() != nullptr &&
                                      OnPartOf(hit, target);
                           });
    }

    // Finds the pedestrian by its object name and gives null when the town has none, so callers
    // assert the result before using it.
    Velmora::Actors::Actor* Standing()
    {
        for (auto* actor : Town->FindObjectsOfType<Velmora::Actors::Actor>())
            if (actor->GetGameObject().GetName() == "IdlePedestrianStanding")
                return actor;
        return nullptr;
    }
    // Asks the state machine rather than the pose, so the answer doesn't depend on how far a fall
    // has played.
    static bool KnockedOut(Velmora::Actors::Actor& actor)
    {
        return actor.GetModule<Velmora::Actors::StateMachineModule>().IsState(
            Velmora::Actors::ActorStatesBase::Knockout);
    }
};

// With the renderer (headless Mesa) and the field-of-view feature the game adds.
class ScopeInTownTest : public GunsInTownTest
{
protected:
    // Members are built in the order they are declared: the context comes before the render
    // system, and the render system before the feature that is added to its pipeline. Keep this
    // order when adding members.
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));
    // The 20 given here is the field of view that the scope test later reads back from the pass.
    CustomFovFeature& Fov = Renderer.Pipeline().AddFeature<CustomFovFeature>(Renderer.Pipeline(), FovSettings{20.0f});

    void SetUp() override
    {
        // Checked before the town loads, so a machine without a usable context fails here with the
        // context's own error. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        GunsInTownTest::SetUp();
    }
};
} // namespace

TEST_F(GunsInTownTest, ThePistolFromItsStandShootsADecalOntoTheWallAndKnocksOutAPedestrian)
{
    // The player wears the gold skin on the pistol: the pistol the stand hands out shows it.
    Contexts.ProjectContainer().Resolve<ItemSkinService>().SetSkin(ItemSkinId("DeagleGold"));
    Bird->Teleport({-3.0f, 0.05f, -28.5f});
    Run(0.5f);
    Gun* pistol = TakeFrom("PistolStand");
    ASSERT_NE(pistol, nullptr) << "the stand's button puts a pistol into the paw";
    auto* look = pistol->GetTransform().Find("Mesh")->GetGameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(look != nullptr && look->SharedMaterial());
    EXPECT_EQ(look->SharedMaterial(), RenderWorld::Of(Runtime).Assets().LoadMaterial("materials/BirdGold"));
    EXPECT_EQ(pistol->WeaponType(), WeaponType::Deagle);
    EXPECT_EQ(pistol->CurrentAmmoCount(), 30);
    EXPECT_FALSE(pistol->InfiniteAmmo);

    // At the poop wall, 3.5 m ahead.
    Bird->Teleport({1.5f, 0.05f, -29.5f});
    FaceEast();
    Run(0.5f);
    GameObject* wall = Town->Find("PoopWall");
    ASSERT_TRUE(AimAt(*wall));
    RaycastHit aim;
    // The sight is read before the press, so that the hole is compared with the point and normal
    // aimed at and not with wherever the view rests after the shot.
    ASSERT_TRUE(Sight(aim));
    Press(Hud->HitButton());
    Run(0.2f);
    EXPECT_EQ(pistol->CurrentAmmoCount(), 29);
    auto* effects = Town->FindObjectOfType<VFXObjectPool>();
    ASSERT_NE(effects, nullptr);
    Transform* decal = nullptr;
    // The hole is looked for among the scene's roots because it isn't parented to what it struck.
    // ActiveSelf passes over holes that exist but are switched off.
    for (GameObject* root : Town->RootObjects())
        if (root->GetName() == "BulletHole" && root->ActiveSelf())
            decal = &root->GetTransform();
    ASSERT_NE(decal, nullptr) << "a hole where the shot struck";
    // The hole may lie 1 cm from the aimed point and lean 1 degree from the surface normal, which
    // leaves room for rounding but not for a neighbouring surface.
    EXPECT_LT(Distance(decal->GetPosition(), aim.point), 0.01f);
    EXPECT_LT(Angle(decal->Forward(), aim.normal), 1.0f);
    EXPECT_EQ(effects->StuckTo(*decal), &wall->GetTransform()) << "it follows the wall without being its child";
    EXPECT_EQ(decal->GetParent(), nullptr);

    // Six metres before the standing pedestrian of the square.
    Velmora::Actors::Actor* standing = Standing();
    ASSERT_NE(standing, nullptr);
    auto* wanted = Town->FindObjectOfType<WantedSystem>();
    ASSERT_NE(wanted, nullptr);
    // The bird still faces east from the wall, so standing 6 m to the west puts the pedestrian
    // straight ahead. For a pedestrian at (x, 0, z) the bird lands at (x - 6, 0.05, z).
    Bird->Teleport(standing->GetTransform().GetPosition() - Vector3(6.0f, 0.0f, 0.0f) + Vector3(0.0f, 0.05f, 0.0f));
    Run(1.0f);
    ASSERT_TRUE(AimAt(standing->GetGameObject()));
    // Read as a baseline after the aiming, so the check below measures a rise and doesn't depend
    // on the level the town starts with.
    const float before = wanted->Level();
    Run(0.3f);
    Press(Hud->HitButton());
    Run(1.0f);
    EXPECT_TRUE(KnockedOut(*standing));
    // The small allowance is for float subtraction: a rise from 0.2 to 0.3 may come out a hair
    // under 0.1.
    EXPECT_GE(wanted->Level() - before, 0.1f - 1e-4f) << "the shot raises the wanted level by its value";
    // Thirty rounds less two presses. A count below 28 would mean that one of the aiming drags had
    // fired the gun too.
    EXPECT_EQ(pistol->CurrentAmmoCount(), 28);
}

TEST_F(ScopeInTownTest, TheSniperScopeZoomsThroughTheFovPassAndGivesTheViewBack)
{
    Camera* main = Camera::Main(Runtime);
    ASSERT_NE(main, nullptr);
    // Kept to show at the end that zooming leaves the main camera's own field of view as it was.
    const float fieldOfView = main->FieldOfView();
    Bird->Teleport({-6.0f, 0.05f, -28.5f});
    Run(0.5f);
    Gun* rifle = TakeFrom("SniperStand");
    ASSERT_NE(rifle, nullptr);
    ASSERT_EQ(rifle->WeaponType(), WeaponType::Sniper);
    auto* scope = rifle->GetComponent<SniperScopeController>();
    ASSERT_NE(scope, nullptr);
    CustomButton* scopeButton = Hud->ScopeButton();
    ASSERT_TRUE(scopeButton->GetGameObject().ActiveInHierarchy()) << "holding a sniper shows the scope button";

    Run(0.5f); // the button pops in
    Press(scopeButton);
    Run(0.1f);
    ASSERT_TRUE(scope->IsActive());
    // The main camera is off while the scope is up, and the pass draws from a second camera
    // instead. The checks from here to the field of view belong together: the block after the
    // second press expects the camera, the pipeline flag and the two shot settings to be put back.
    EXPECT_FALSE(main->IsEnabled());
    EXPECT_TRUE(Renderer.Pipeline().DontUpdatePerViewMatrices);
    EXPECT_FALSE(rifle->playShotEffect);
    EXPECT_FALSE(rifle->useRecoilOnShot);
    Camera* scoped = Fov.pass->camera;
    ASSERT_NE(scoped, nullptr) << "the pass renders the scope's camera";
    EXPECT_NE(scoped, main);
    EXPECT_NEAR(Fov.pass->fov, 20.0f, 1e-4f);

    Press(scopeButton);
    Run(0.1f);
    EXPECT_FALSE(scope->IsActive());
    EXPECT_TRUE(main->IsEnabled());
    EXPECT_FALSE(Renderer.Pipeline().DontUpdatePerViewMatrices);
    EXPECT_TRUE(rifle->playShotEffect);
    EXPECT_TRUE(rifle->useRecoilOnShot);
    EXPECT_FLOAT_EQ(main->FieldOfView(), fieldOfView);
    // The pass still may hold the scope's camera, so the test clears it by hand. If it is set
    // again after more frames, something is still feeding the pass with the scope down.
    Fov.pass->camera = nullptr;
    Run(0.1f);
    EXPECT_EQ(Fov.pass->camera, nullptr) << "the pass leaves cameras alone with the scope down";
}

TEST_F(GunsInTownTest, AnEmptyPawsSwingKnocksOutAPedestrianInFrontAndNotOneBehind)
{
    Velmora::Actors::Actor* standing = Standing();
    ASSERT_NE(standing, nullptr);
    // The heading is set before the bird is placed. Looking along +x from 0.8 m on the +x side of
    // the pedestrian leaves the pedestrian at the bird's back.
    FaceEast();
    // The pedestrian 0.8 m behind the bird.
    Bird->Teleport(standing->GetTransform().GetPosition() + Vector3(0.8f, 0.05f, 0.0f));
    Run(1.0f);
    // The hit button uses whatever the paw holds, so the paw must be empty for the press to be a
    // swing.
    ASSERT_FALSE(Grabber->IsGrabbedRight());
    Press(Hud->HitButton());
    Run(0.5f);
    EXPECT_FALSE(KnockedOut(*standing));

    DragFreeScreen({1080.0f, 0.0f}); // a half turn: now it stands in front
    // The same offset as before, renewed in case either of them moved. Distance and side are equal
    // in both halves, which leaves the heading as the difference that decides the knockout.
    Bird->Teleport(standing->GetTransform().GetPosition() + Vector3(0.8f, 0.05f, 0.0f));
    Run(0.5f);
    Press(Hud->HitButton());
    Run(0.5f);
    EXPECT_TRUE(KnockedOut(*standing));
}

TEST_F(GunsInTownTest, TheHarpoonGunFromItsStandWindsACrateInAndDroppingItGivesTheCrateItsMassBack)
{
    Bird->Teleport({-13.5f, 0.05f, -28.5f});
    Run(0.5f);
    // The cast gives null both when the stand hands out nothing and when it hands out another kind
    // of gun, so the one assertion covers both.
    auto* harpoon = dynamic_cast<HarpoonGun*>(TakeFrom("HarpoonStand"));
    ASSERT_NE(harpoon, nullptr) << "the stand's button puts a harpoon gun into the paw";

    // The crate by the poop wall, 4 m ahead.
    Bird->Teleport({-1.0f, 0.05f, -30.0f});
    FaceEast();
    Run(0.5f);
    GameObject* crate = Town->Find("Crate_0");
    ASSERT_NE(crate, nullptr);
    auto* body = crate->GetComponent<Rigidbody>();
    // Taken before the shot, since the body's mass may be changed while it is tied. The last check
    // compares exactly, because the stored value should come back and not a recomputed one.
    const float mass = body->GetMass();
    // The search compares the body behind the collider, so any collider that belongs to the
    // crate's rigidbody will do.
    ASSERT_TRUE(
        LookUpUntil(60.0f, [&](const RaycastHit& hit) { return hit.collider.Get()->GetAttachedRigidbody() == body; }));
    const float before = Distance(crate->GetTransform().GetPosition(), harpoon->GetTransform().GetPosition());
    Press(Hud->HitButton());
    Run(0.1f);
    ASSERT_EQ(harpoon->ConnectedBody(), body) << "the shot ties the crate";
    Run(2.0f);
    const float after = Distance(crate->GetTransform().GetPosition(), harpoon->GetTransform().GetPosition());
    // The crate starts about 4 m ahead, so ending under 2 m needs a real pull. The starting
    // distance appears only in the failure message.
    EXPECT_LT(after, 2.0f) << "wound in to within reach from " << before;

    Grabber->Drop(true, true);
    Run(0.2f);
    EXPECT_EQ(harpoon->ConnectedBody(), nullptr) << "the drop lets the crate go";
    EXPECT_EQ(body->GetMass(), mass);
}

TEST_F(GunsInTownTest, TheNailGunFromItsStandNailsAPedestrianAndTheNailStaysWhenThePedestrianIsPooled)
{
    Bird->Teleport({-15.0f, 0.05f, -28.5f});
    Run(0.5f);
    TakeFrom("NailGunStand");
    // The item is reached from the paw: the grip held on the right leads to its pickup, and the
    // pickup's object carries the component. This proves that the paw holds it, not merely that
    // the stand made one.
    GripBase* held = Grabber->GrabbedGripRight();
    ASSERT_NE(held, nullptr);
    auto* nailGun = held->GetPickup()->GetGameObject().GetComponent<NailGunPickup>();
    ASSERT_NE(nailGun, nullptr) << "the stand's button puts a nail gun into the paw";

    Velmora::Actors::Actor* standing = Standing();
    ASSERT_NE(standing, nullptr);
    Bird->Teleport(standing->GetTransform().GetPosition() - Vector3(6.0f, 0.0f, 0.0f) + Vector3(0.0f, 0.05f, 0.0f));
    FaceEast();
    Run(1.0f);
    ASSERT_TRUE(AimAt(standing->GetGameObject()));
    Nail* stuck = nullptr;
    // One nail need not stick, so up to six are fired, half a second apart, and the loop ends at
    // the first that does. That bounds the wait at 3 seconds.
    for (int shot = 0; shot < 6 && stuck == nullptr; ++shot)
    {
        Press(Hud->HitButton());
        Run(0.5f);
        // A nail counts when it is stuck to a transform within the pedestrian's hierarchy, so a
        // hit on a limb serves as well as one on the body.
        for (Nail* nail : Town->FindObjectsOfType<Nail>())
            if (Transform* in = nail->StuckTo(); in != nullptr && in->IsChildOf(standing->GetTransform()))
                stuck = nail;
    }
    ASSERT_NE(stuck, nullptr) << "a nail sticks in the pedestrian";

    // Switching the object off stands in for pooling. The pedestrian isn't destroyed, so the
    // nail's link to it can still be checked afterwards.
    standing->GetGameObject().SetActive(false);
    Run(0.5f);
    // ActiveInHierarchy looks at the parents too: a nail parented to the pedestrian would have
    // gone off with it and failed here.
    EXPECT_TRUE(stuck->GetGameObject().ActiveInHierarchy()) << "the nail stays when its pedestrian is pooled";
    ASSERT_NE(stuck->StuckTo(), nullptr);
    EXPECT_TRUE(stuck->StuckTo()->IsChildOf(standing->GetTransform()));
}

TEST_F(GunsInTownTest, TheFlailFromItsStandSwingsItsSecondHandleOnAChainLaidBetweenTheHandles)
{
    Bird->Teleport({-16.5f, 0.05f, -28.5f});
    Run(0.5f);
    TakeFrom("FlailStand");
    GripBase* held = Grabber->GrabbedGripRight();
    ASSERT_NE(held, nullptr);
    auto* chain = held->GetPickup()->GetGameObject().GetComponent<NunchakuChain>();
    ASSERT_NE(chain, nullptr) << "the stand's button puts the flail into the paw";

    // The position is noted before the quarter turn, so the distance below measures how far the
    // turn carried the handle.
    const Vector3 handleB = chain->HandleB()->GetPosition();
    FaceEast();
    Run(1.0f);
    EXPECT_GT(Distance(chain->HandleB()->GetPosition(), handleB), 0.3f) << "the second handle swings with the bird";
    const Vector3 a = chain->HandleA()->GetPosition();
    const Vector3 b = chain->HandleB()->GetPosition();
    EXPECT_LT(Distance(a, b), 0.5f) << "the joint holds the second handle on its short chain";
    // The links lie in order between the two ends, none farther from the pair than the chain can sag.
    float previous = -1.0f;
    for (const Ref<Transform>& link : chain->ChainLinks())
    {
        const Vector3 p = link.Get()->GetPosition();
        const float along = Distance(p, a);
        EXPECT_GT(along, previous);
        previous = along;
        // For a point on the straight line between the handles the two distances add up to the gap
        // itself, and sagging adds to the sum. With handles 0.4 m apart, a link at 0.25 m and 0.3
        // m gives 0.55 against a limit of 0.6.
        EXPECT_LT(Distance(p, a) + Distance(p, b), Distance(a, b) + 0.2f);
    }
}

TEST_F(GunsInTownTest, TheHeldHarpoonFromItsStandShootsAnArrowIntoACrateThatPullsItAndReelsBack)
{
    Bird->Teleport({-18.0f, 0.05f, -28.5f});
    Run(0.5f);
    TakeFrom("HeldHarpoonStand");
    GripBase* held = Grabber->GrabbedGripRight();
    ASSERT_NE(held, nullptr);
    auto* harpoon = held->GetPickup()->GetGameObject().GetComponent<Harpoon>();
    ASSERT_NE(harpoon, nullptr) << "the stand's button puts the held harpoon into the paw";

    Bird->Teleport({-1.0f, 0.05f, -30.0f});
    FaceEast();
    Run(0.5f);
    GameObject* crate = Town->Find("Crate_0");
    ASSERT_NE(crate, nullptr);
    auto* body = crate->GetComponent<Rigidbody>();
    ASSERT_TRUE(
        LookUpUntil(60.0f, [&](const RaycastHit& hit) { return hit.collider.Get()->GetAttachedRigidbody() == body; }));
    const Vector3 start = crate->GetTransform().GetPosition();
    Press(Hud->HitButton());
    // The arrow has to fly to the crate, so the strike is looked for after a full second.
    Run(1.0f);
    ASSERT_EQ(harpoon->StruckBody(), body) << "the arrow sticks in the crate";
    Run(1.0f);
    // Both distances are measured from where the harpoon is now, so a step by the bird can't pass
    // for a pull. A crate that began 4 m from that point must be nearer than 3.8 m.
    EXPECT_LT(Distance(crate->GetTransform().GetPosition(), harpoon->GetTransform().GetPosition()),
              Distance(start, harpoon->GetTransform().GetPosition()) - 0.2f)
        << "the rope pulls the crate in";

    // The same button does both jobs: with an arrow out, a press calls it back instead of shooting
    // another.
    Press(Hud->HitButton());
    Run(0.2f);
    EXPECT_EQ(harpoon->Arrow()->State(), TrajectorySimulatedBulletState::None) << "the next press reels it back";
    EXPECT_EQ(harpoon->StruckBody(), nullptr);
}

TEST_F(GunsInTownTest, TheMountedNailGunsButtonFiresItsNails)
{
    GameObject* mount = Town->Find("NailGunMount");
    ASSERT_NE(mount, nullptr);
    ASSERT_NE(mount->GetComponentInChildren<NailGun>(), nullptr);
    Bird->Teleport({-22.5f, 0.05f, -28.5f});
    Run(0.5f);
    // Counts the mount's own nails that are switched on. Those merely waiting are left out, and
    // the name keeps other guns' nails from being counted.
    const auto fired = [&]
    {
        int count = 0;
        for (Nail* nail : Town->FindObjectsOfType<Nail>(true))
            if (nail->GetGameObject().GetName().starts_with("MountNail") && nail->GetGameObject().ActiveSelf())
                ++count;
        return count;
    };
    EXPECT_EQ(fired(), 0);
    auto* button = mount->GetTransform().Find("Button")->GetGameObject().GetComponent<WorldButton>();
    // The button is tapped where it appears on the screen, so the bird has to stand where the
    // camera sees it.
    const Vector3 p = Camera::Main(Runtime)->WorldToScreenPoint(button->GetTransform().GetPosition());
    Tap({p.x, p.y}, 3);
    Run(0.3f);
    EXPECT_EQ(fired(), 1) << "a tap on its button fires a nail";
}

TEST_F(GunsInTownTest, AimingAtAStandsButtonOutlinesItAndShowsTheItemsIconInTheSkinItWears)
{
    GameObject* stand = Town->Find("PistolStand");
    ASSERT_NE(stand, nullptr);
    auto* button = stand->GetTransform().Find("Button")->GetGameObject().GetComponent<WorldButton>();
    auto* outline = button->GetGameObject().GetComponent<OutlineRenderer>();
    ASSERT_NE(outline, nullptr);
    // A running log of the hover events: an icon's path when a hover begins and a dash when it
    // ends. Its last entry therefore tells what is shown now. It is declared before the
    // connections, whose handlers write to it, and so outlives them.
    std::vector<std::string> shown;
    auto& hover = Contexts.ProjectContainer().Resolve<InteractionHoverService>();
    ScopedConnection hovered =
        hover.OnInteractionHover.Subscribe([&](const HoverContext& c) { shown.push_back(c.sprite.Path); });
    ScopedConnection left = hover.OnInteractionDeHover.Subscribe([&] { shown.push_back("-"); });
    auto* attractor = Bird->GetComponentInChildren<HandAttractor>();
    // The bird stands before the counter and looks down a little at a time until the paw's search takes the
    // button.
    const auto aim = [&]
    {
        const Vector3 p = button->GetTransform().GetPosition();
        Bird->Teleport({p.x, 0.05f, p.z - 3.0f});
        Run(0.5f);
        for (int i = 0; i < 25 && attractor->WorldButton() != button; ++i)
        {
            DragFreeScreen({0.0f, -9.0f});
            Run(0.2f);
        }
        return attractor->WorldButton() == button;
    };
    const auto leave = [&]
    {
        Bird->Teleport({0.0f, 0.05f, -40.0f});
        Run(0.5f);
    };

    ASSERT_TRUE(aim());
    EXPECT_TRUE(outline->IsActive());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "ui/sprites/WeaponDeagle") << "no skin worn: the item's own icon";
    leave();
    EXPECT_FALSE(outline->IsActive());
    EXPECT_EQ(shown.back(), "-");

    // The skin changes while nothing is aimed at, so the new icon has to come from a fresh hover.
    Contexts.ProjectContainer().Resolve<ItemSkinService>().SetSkin(ItemSkinId("DeagleGold"));
    ASSERT_TRUE(aim());
    EXPECT_EQ(shown.back(), "ui/sprites/WeaponDeagleGold");
    // Switched off while aimed at, the outline still goes when the aim leaves.
    button->SetEnabled(false);
    leave();
    EXPECT_FALSE(outline->IsActive());
}
