/*
 * Plays through breaking things in the loaded town, from the blow to its consequences. The
 * dynamite and rocket tests follow one chain: a blast breaks a bench, its break event fires, coins
 * lie on the ground, the bird draws them in, and the money shows up in the records and in the
 * save. The grenade and cooldown tests cover the coins that knocked-out pedestrians drop, and the
 * crate test covers path finding around debris. The tests depend on named objects and fixed
 * positions in the town, and they watch state change by stepping frames rather than by waiting on
 * real time.
 */
#include "support/TownPlay.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Breakables/Breakable.h"
#include "Interactables/MoneyCollector/MoneyDropModule.h"
#include "Interactables/MoneyCollector/MoneyPickup.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Police/Wanted/WantedSystem.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/HUD/MoneyCounter.h"
#include "Weapons/Explosives/Dynamite.h"
#include "Weapons/Explosives/Grenade.h"
#include "Weapons/Guns/ProjectileLauncher.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathFindingService.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The town's breakables as a player meets them: dynamite thrown from the paw at a bench, a grenade among
// pedestrians, and a crate whose debris lies in the way.
class BreakablesInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base set-up merely returns from that function, so this wrapper
        // is what stops the settling run from going ahead on a town that failed to load.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        // Breakables refuse to break while the town settles after loading.
        Run(3.5f);
    }

    // Gives null both when no object has the name and when the object lacks the component, so
    // callers assert the result before using it.
    template <typename T> T* Named(std::string_view name) const
    {
        GameObject* object = Town->Find(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // Dropping the height and rescaling to length 1 lets callers multiply the result by metres
    // along the ground. The input must not point straight up or down, as nothing would be left to
    // normalize.
    Vector3 Flat(const Vector3& v) const { return Normalize(v * Vector3(1, 0, 1)); }
    std::vector<MoneyPickup*> LyingCoins() const
    {
        std::vector<MoneyPickup*> lying;
        for (MoneyPickup* coin : Town->FindObjectsOfType<MoneyPickup>(true))
            if (coin->IsLying())
                lying.push_back(coin);
        return lying;
    }
    // The bird walks up to each coin facing it; the coin flies into it.
    void CollectAll(const std::vector<MoneyPickup*>& coins)
    {
        for (MoneyPickup* coin : coins)
        {
            // The facing is read anew for every coin, and the bird is put 1.5 m back along it, so
            // the coin lies straight ahead without any turning. Facing (0, 0, 1) with a coin at
            // (4, 0.2, 7) puts the bird at (4, 0.05, 5.5).
            const Vector3 facing = Flat(Bird->GetTransform().Forward());
            Bird->Teleport(coin->GetTransform().GetPosition() * Vector3(1, 0, 1) - facing * 1.5f +
                           Vector3(0, 0.05f, 0));
            // Waits at most 180 frames and moves on as soon as the coin has been drawn in.
            for (int i = 0; i < 3 * 60 && coin->IsLying(); ++i)
                Frame();
            // Not fatal, so one coin left behind still lets the bird try for the others.
            EXPECT_FALSE(coin->IsLying()) << "a coin 1.5 m ahead is drawn in";
        }
    }
    // Looks down, then up a little at a time, until the camera's forward from `muzzle` rests on `target` or one
    // of its parts.
    bool AimAt(const GameObject& target, const Transform& muzzle) { return LookUpOnto(target, 240.0f, &muzzle); }
    // Reads through the save service instead of the manager's data in memory, so a match shows
    // that the money was really stored. Both a missing record and a record without the field give
    // -1, which cannot equal a real balance.
    int SavedMoney() const
    {
        auto stored = Contexts.ProjectContainer().Resolve<SaveLoadService>().Load<nlohmann::json>(
            PlayerLocalDataManager::PLAYER_LOCAL_DATA);
        return stored ? stored->value("Money", -1) : -1;
    }
};
} // namespace

TEST_F(BreakablesInTownTest, DynamiteThrownAtABenchBreaksItAndTheBirdCollectsTheCoinsItSpills)
{
    Breakable* bench = Named<Breakable>("Bench_0");
    Dynamite* stick = Named<Dynamite>("Dynamite_0");
    MoneyCounter* counter = Town->FindObjectOfType<MoneyCounter>();
    ASSERT_NE(bench, nullptr);
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(counter, nullptr);
    auto& records = Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>();
    // Copied as a number, because records is a reference and its data will change when the coins
    // are collected.
    const int moneyBefore = records.Data().Money;
    EXPECT_EQ(counter->ShownMoney(), moneyBefore);
    auto* wanted = Town->FindObjectOfType<WantedSystem>();
    ASSERT_NE(wanted, nullptr);
    const float wantedBefore = wanted->Level();
    // The coins the break spills, as they leave the bench (the spawner hears the break first).
    std::vector<MoneyPickup*> coins;
    // The list is taken inside the break event because a coin drawn in before a later look would
    // no longer count as lying. It covers the whole town, so the limit of five below also relies
    // on no other coin lying about at that moment.
    bench->OnBreak.Subscribe([&](Breakable*, const std::vector<Ref<Rigidbody>>&) { coins = LyingCoins(); });

    // The stick in the paw, two metres before the bench; the hit button throws it lit.
    const Vector3 forward = Flat(Bird->GetTransform().Forward());
    Bird->Teleport(bench->GetTransform().GetPosition() - forward * 2.0f + Vector3(0.0f, 0.05f, 0.0f));
    Run(0.3f);
    GripBase* grip = stick->GetComponent<GripBase>();
    ASSERT_NE(grip, nullptr);
    // The grip is handed to the grabber directly, so reaching for the stick is not part of what is
    // tested here.
    Grabber->Grab(*grip, HandType::Right);
    Run(0.5f);
    ASSERT_EQ(Grabber->GrabbedGripRight(), grip);
    Press(Hud->HitButton());
    Run(0.3f);
    EXPECT_TRUE(stick->IsActivated());
    EXPECT_FALSE(Grabber->IsGrabbedRight());
    EXPECT_FALSE(bench->IsBreaked) << "the fuse still burns";

    // The whole duration is run on top of the 0.3 s already gone since the press, which leaves a
    // little time after the fuse ends for the blast to take effect.
    Run(stick->Duration());
    EXPECT_FALSE(stick->GetGameObject().ActiveSelf()) << "gone off and hidden";
    // Fatal, because the coin list is filled by the break event alone and the checks below would
    // be meaningless without it.
    ASSERT_TRUE(bench->IsBreaked);
    EXPECT_FALSE(bench->GetGameObject().ActiveSelf());
    for (const Ref<Rigidbody>& part : bench->Parts())
    {
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->GetGameObject().ActiveInHierarchy());
        // The bench object is now inactive and would keep its children inactive with it, so the
        // parts have to be detached to be seen and to fall.
        EXPECT_EQ(part->GetTransform().GetParent(), nullptr);
        EXPECT_FALSE(part->IsKinematic());
    }
    EXPECT_GT(wanted->Level(), wantedBefore) << "breaking a bench raises the wanted level";

    ASSERT_GE(coins.size(), 3u);
    ASSERT_LE(coins.size(), 5u);
    // The sum of the coins is what must reach the records, not the amount drawn for the bench.
    // Sharing 10 among four coins gives 2 each, so 8 in all, while 20 among four or five coins is
    // paid in full.
    int sum = 0;
    for (MoneyPickup* coin : coins)
        sum += coin->Amount();
    // 10 to 20 shared among 3 to 5 coins, the remainder unpaid.
    EXPECT_GE(sum, 8);
    EXPECT_LE(sum, 20);

    CollectAll(coins);
    EXPECT_EQ(records.Data().Money, moneyBefore + sum);
    EXPECT_EQ(SavedMoney(), moneyBefore + sum) << "collected money is stored";
    // The records and the save must be right at once, but the number on the HUD gets another
    // second to catch up.
    Run(1.0f);
    EXPECT_EQ(counter->ShownMoney(), moneyBefore + sum) << "the HUD counted up";
}

TEST_F(BreakablesInTownTest, ARocketAtABenchBreaksItWhereItStrikesAndTheBirdCollectsTheCoinsItSpills)
{
    Breakable* bench = Named<Breakable>("Bench_0");
    ASSERT_NE(bench, nullptr);
    auto& records = Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>();
    const int moneyBefore = records.Data().Money;
    std::vector<MoneyPickup*> coins;
    bench->OnBreak.Subscribe([&](Breakable*, const std::vector<Ref<Rigidbody>>&) { coins = LyingCoins(); });

    // The launcher from its stand, by a tap on the stand's button.
    Bird->Teleport({-9.0f, 0.05f, -28.5f});
    Run(0.5f);
    GameObject* stand = Town->Find("RocketStand");
    ASSERT_NE(stand, nullptr);
    // The tap is a real touch at screen coordinates, so the button's world position goes through
    // the camera first. This has to follow the teleport and the half second after it, since the
    // result depends on where the camera then is.
    const Vector3 button =
        Camera::Main(Runtime)->WorldToScreenPoint(stand->GetTransform().Find("Button")->GetTransform().GetPosition());
    Tap({button.x, button.y}, 3);
    Run(0.2f);
    GripBase* held = Grabber->GrabbedGripRight();
    ASSERT_NE(held, nullptr);
    auto* launcher = held->GetPickup()->GetGameObject().GetComponent<ProjectileLauncher>();
    ASSERT_NE(launcher, nullptr) << "the stand hands out the rocket launcher";
    const int rounds = launcher->CurrentAmmoCount();

    // Five metres before the bench, aimed at it.
    const Vector3 forward = Flat(Camera::Main(Runtime)->GetTransform().Forward());
    // Standing back along the camera's own flat forward puts the bench straight ahead, which
    // leaves the up and down angle for AimAt to find.
    Bird->Teleport(bench->GetTransform().GetPosition() - forward * 5.0f + Vector3(0.0f, 0.05f, 0.0f));
    Run(0.5f);
    ASSERT_NE(launcher->ShotOrigin(), nullptr);
    ASSERT_TRUE(AimAt(bench->GetGameObject(), *launcher->ShotOrigin()));
    // The aiming line ends on the first surface ahead of the muzzle.
    auto* line = launcher->GetGameObject().GetComponentInChildren<LineRenderer>();
    ASSERT_NE(line, nullptr);
    const Transform& muzzle = *launcher->ShotOrigin();
    RaycastHit ahead;
    // Casts the same ray the aiming line should follow, passing over triggers, and compares its
    // hit with the line's second point. The 0.2 m tolerance allows for small differences between
    // the two.
    ASSERT_TRUE(Engine::Physics::Raycast(*Town, muzzle.GetPosition(), muzzle.Forward(), ahead, 50.0f,
                                         {-2597, QueryTriggerInteraction::Ignore}));
    EXPECT_LT(Distance(line->GetPosition(1), ahead.point), 0.2f);
    Press(Hud->HitButton());
    // Stops on the frame in which the bench breaks, so the blast object is looked up while it is
    // still active. After 120 frames without a break it gives up and the assertion below fails.
    for (int i = 0; i < 2 * 60 && !bench->IsBreaked; ++i)
        Frame();
    EXPECT_EQ(launcher->CurrentAmmoCount(), rounds - 1);
    ASSERT_TRUE(bench->IsBreaked) << "the rocket's blast breaks the bench";

    // The blast is where the rocket struck the bench's front, not where it had flown on to a step later.
    GameObject* blast = nullptr;
    // The active check passes over blast objects that are switched off, whose position would say
    // nothing about this shot.
    for (GameObject* root : Town->RootObjects())
        if (root->GetName() == "Blast" && root->ActiveSelf())
            blast = root;
    ASSERT_NE(blast, nullptr);
    // In the bench's own space it is a box with half sizes 0.8, 0.475 and 0.25, centred 0.475 up.
    // The largest of the three differences is negative inside the box and about zero on a face. A
    // point at (0.3, 0.5, 0.27) gives -0.5, -0.45 and 0.02, so 0.02 passes, while the box's centre
    // gives -0.25 and fails because the absolute value is checked.
    const Vector3 local = bench->GetTransform().InverseTransformPoint(blast->GetTransform().GetPosition());
    const float outside =
        std::max({std::abs(local.x) - 0.8f, std::abs(local.y - 0.475f) - 0.475f, std::abs(local.z) - 0.25f});
    EXPECT_LT(std::abs(outside), 0.05f) << "on the bench's surface";

    ASSERT_GE(coins.size(), 3u);
    int sum = 0;
    for (MoneyPickup* coin : coins)
        sum += coin->Amount();
    CollectAll(coins);
    EXPECT_EQ(records.Data().Money, moneyBefore + sum);
    EXPECT_EQ(SavedMoney(), moneyBefore + sum) << "collected money is stored";
}

TEST_F(BreakablesInTownTest, AGrenadeLandingAmongThreePedestriansKnocksThemAllOutAndTheyDropCoins)
{
    Grenade* grenade = Named<Grenade>("Grenade_0");
    ASSERT_NE(grenade, nullptr);
    std::vector<Velmora::Actors::Actor*> near;
    const Vector3 centre(39.6f, 0.0f, -52.0f);
    // Heights are flattened before measuring, so the 4.5 m is a distance along the ground. The
    // exact count of three guards the test's premise: if the pedestrians were placed differently,
    // it would stop here.
    for (Velmora::Actors::Actor* actor : Town->FindObjectsOfType<Velmora::Actors::Actor>())
        if (Distance(actor->GetTransform().GetPosition() * Vector3(1, 0, 1), centre) < 4.5f)
            near.push_back(actor);
    ASSERT_EQ(near.size(), 3u);
    // Coins may already lie in town, so the final check compares with this count and not with
    // zero.
    const size_t coinsBefore = LyingCoins().size();

    // Armed by hand and dropped among them: it goes off when it hits the street.
    grenade->GetPickup()->Rigidbody()->SetPosition(centre + Vector3(0.0f, 1.5f, 0.0f));
    // Body and transform are given the same point, so physics and scene agree on where the grenade
    // starts its fall of 1.5 m.
    grenade->GetTransform().SetPosition(centre + Vector3(0.0f, 1.5f, 0.0f));
    grenade->ActivateExplosive();
    for (int i = 0; i < 2 * 60 && grenade->GetGameObject().ActiveSelf(); ++i)
        Frame();
    EXPECT_FALSE(grenade->GetGameObject().ActiveSelf()) << "it went off on landing";
    Run(0.5f);
    for (Velmora::Actors::Actor* actor : near)
        EXPECT_TRUE(
            actor->GetModule<Velmora::Actors::StateMachineModule>().IsState(Velmora::Actors::ActorStatesBase::Knockout))
            << actor->GetGameObject().GetName();
    EXPECT_GE(LyingCoins().size(), coinsBefore + 3) << "each knocked-out pedestrian spilled coins";
}

TEST_F(BreakablesInTownTest, ABrokenCratesDebrisBlocksThePathAndAPedestrianRoutesRoundIt)
{
    Breakable* crate = Named<Breakable>("BreakableCrate_0");
    auto* pathFinding = Town->FindObjectOfType<Platform::PathFindingService>();
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(pathFinding, nullptr);
    // Kept as a reference, so the checks after the break read the grid as it is by then and not a
    // copy from before.
    const Platform::GridGraph& grid = *pathFinding->GetGraph(0);
    const Vector3 at = crate->GetTransform().GetPosition() * Vector3(1, 0, 1);
    EXPECT_FALSE(grid.IsWalkable(grid.NodeAt(at))) << "the standing crate blocks its cells";

    // Breaks the crate directly, without a weapon. The second that follows gives the planks time
    // to come down and the grid time to take them in.
    crate->Break(Vector3(0.0f));
    Run(1.0f);
    ASSERT_TRUE(crate->IsBreaked);
    EXPECT_FALSE(grid.IsWalkable(grid.NodeAt(at))) << "its planks lie there now";

    // A pedestrian crossing where the crate stood walks round the debris.
    Platform::Path path;
    // Start and goal share the crate's x and lie 3 m either side of it along z. A straight route
    // would pass through the crate's spot with a sideways offset of 0, so the widest offset in x
    // measures how far the path bends.
    pathFinding->FindPath(at - Vector3(0, 0, 3), at + Vector3(0, 0, 3), path);
    ASSERT_FALSE(path.error) << path.errorLog;
    float widest = 0.0f;
    for (const Vector3& point : path.vectorPath)
    {
        EXPECT_TRUE(grid.IsWalkable(grid.NodeAt(point)));
        widest = std::max(widest, std::abs(point.x - at.x));
    }
    EXPECT_GT(widest, 0.9f) << "the path bends round the planks";
}

TEST_F(BreakablesInTownTest, AKnockedOutPedestrianPaysAtMostOnceInTenSeconds)
{
    std::vector<Velmora::Actors::Actor*> actors = Town->FindObjectsOfType<Velmora::Actors::Actor>();
    ASSERT_FALSE(actors.empty());
    Velmora::Actors::Actor* actor = actors.front();
    auto& machine = actor->GetModule<Velmora::Actors::StateMachineModule>();
    auto& drop = actor->GetModule<MoneyDropModule>();
    // Adds up the coins lying in the whole town, so the checks below compare totals instead of
    // following single coins.
    auto coinMoney = [&]
    {
        int money = 0;
        for (MoneyPickup* coin : LyingCoins())
            money += coin->Amount();
        return money;
    };

    machine.ChangeState(Velmora::Actors::ActorStatesBase::Knockout);
    // No frame runs between the change of state and this count, so the coins have to be dropped
    // within the change itself.
    const int first = coinMoney();
    EXPECT_GE(first, 2) << "5 to 9 in one or two coins";
    EXPECT_LE(first, 9);
    drop.SpawnMoney();
    Run(9.5f);
    // Refused calls must not restart the cooldown. This one comes 9.5 s after the payout and the
    // last one 10.1 s after it, which could not pay if the ten seconds were counted from here.
    drop.SpawnMoney();
    EXPECT_EQ(coinMoney(), first) << "inside the cooldown";
    Run(0.6f);
    drop.SpawnMoney();
    EXPECT_GT(coinMoney(), first);
}
