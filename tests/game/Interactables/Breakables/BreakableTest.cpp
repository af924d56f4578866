/*
 * Builds breakable boxes, coin pools and money pickups from JSON and checks what breaking and
 * collecting them does. Make turns a description into live objects and injects the scene's
 * services, with the project's behind them. The tests then call Break, Deliver or Collect directly
 * and step frames by hand. They read the outcome from the breakable's own event, the project-wide
 * event hub, the velocities of the pieces and the money total in the player's records.
 */
#include "Interactables/Breakables/Breakable.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "Interactables/MoneyCollector/MoneyObjectPool.h"
#include "Interactables/MoneyCollector/MoneyPack.h"
#include "Interactables/MoneyCollector/MoneyPickup.h"
#include "Interactables/MoneyCollector/MoneyPickupUiFly.h"
#include "Weapons/Pools/VFXObjectPool.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Engine::Vector3;
using nlohmann::json;

namespace
{

// Members are initialised in the order they are declared, and that order matters: Contexts must
// exist before Scene takes its project container as parent, and PoolsObject before the pool master
// is added to it.
class BreakableTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    // The scene's services over the project's: the pools' registry lives in the scene.
    Engine::DiContainer Scene{Runtime, &Contexts.ProjectContainer()};
    // Carries the pool master and serves as the parent under which the tests place their coin and
    // effect pools.
    Engine::GameObject& PoolsObject = PersistentScene().CreateGameObject("Pools");
    ObjectPoolMaster& Pools = *PoolsObject.AddComponent<ObjectPoolMaster>();

    // Bound before a test makes its first object, because Make injects from Scene straight after
    // instantiating.
    void SetUp() override { Scene.Bind<ObjectPoolMaster>().FromInstance(Pools); }

    // Creates the object as the single root of a small scene and returns it. References inside it
    // go by id, so objects that refer to each other have to come from the same call.
    Engine::GameObject& Make(const json& object, Engine::Transform* parent = nullptr)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {object}}}, "test.json", PersistentScene(),
                                                          parent, Runtime.Assets());
        // Injection sits inside the batch, so the services are in place before EndBatch receives
        // the new roots.
        Scene.InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        return *roots.front();
    }

    // BreakableBox places its pieces at x = -0.2 and x = 0.2. Being 0.2 wide, they span -0.3 to
    // -0.1 and 0.1 to 0.3 and do not overlap.
    static json Piece(int id, double x)
    {
        return {{"id", id},
                {"name", "Piece"},
                {"transform", {{"position", {x, 0, 0}}}},
                {"components",
                 {{{"type", "Rigidbody"}, {"mass", 1}}, {{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}}}}};
    }
    // A free-floating box of two pieces that hears explosions; `extra` adds fields to its Breakable.
    static json BreakableBox(const std::string& name, const json& extra = json::object(), bool withMoney = false,
                             int id = 1)
    {
        // A box takes three ids in a row: with id 10 its pieces are 11 and 12. Boxes that share
        // one JSON tree therefore need ids at least three apart.
        json breakable = {
            {"type", "Breakable"},
            {"_rigidbody", {{"ref", id}, {"component", "Rigidbody"}}},
            {"_partsOfBreakable",
             {{{"ref", id + 1}, {"component", "Rigidbody"}}, {{"ref", id + 2}, {"component", "Rigidbody"}}}},
            {"_vfxSpawnPoint", {{"ref", id}, {"component", "Transform"}}},
            {"_eventReceiver", {{"ref", id}, {"component", "QESReceiver"}}}};
        // A field in `extra` that has the same name as one above replaces its value whole.
        breakable.update(extra);
        // Without gravity the box stays at y = 5 however many frames pass, and the blast and
        // effect checks count on that position.
        json components = {{{"type", "Rigidbody"}, {"useGravity", false}},
                           {{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}},
                           {{"type", "QESReceiver"}, {"_events", {"ExplosionEventMessage"}}},
                           breakable};
        // The lower and upper bounds are equal, so nothing is left to chance: the sum is 10 and
        // the number of coins 3.
        if (withMoney)
            components.push_back({{"type", "BreakableMoneySpawner"},
                                  {"_breakable", {{"ref", id}, {"component", "Breakable"}}},
                                  {"_minMaxSum", {10, 10}},
                                  {"_minMaxQuantity", {3, 3}},
                                  {"_spawnCenter", {{"ref", id}, {"component", "Transform"}}}});
        return {{"id", id},
                {"name", name},
                {"transform", {{"position", {0, 5, 0}}}},
                {"components", components},
                {"children", {Piece(id + 1, -0.2), Piece(id + 2, 0.2)}}};
    }

    // A pool of `count` coins, none of them in the world yet.
    MoneyObjectPool& MakeCoinPool(int count)
    {
        json coins = json::array();
        json refs = json::array();
        for (int i = 0; i < count; ++i)
        {
            // Coin ids start at 100, clear of the pool's own 99, and each coin's `_rb` refers back
            // to the coin itself.
            int id = 100 + i;
            coins.push_back({{"id", id},
                             {"name", "Coin"},
                             {"active", false},
                             {"components",
                              {{{"type", "Rigidbody"}, {"mass", 0.05}, {"useGravity", false}},
                               {{"type", "SphereCollider"}, {"radius", 0.1}},
                               {{"type", "MoneyPickup"}, {"_rb", {{"ref", id}, {"component", "Rigidbody"}}}}}}});
            refs.push_back({{"ref", id}, {"component", "MoneyPickup"}});
        }
        // The coins are children in the same tree as the pool, which lets `_moneyPickups` find
        // them by id.
        Engine::GameObject& pool = Make({{"id", 99},
                                         {"name", "MoneyObjectPool"},
                                         {"components", {{{"type", "MoneyObjectPool"}, {"_moneyPickups", refs}}}},
                                         {"children", coins}},
                                        &PoolsObject.GetTransform());
        return *pool.GetComponent<MoneyObjectPool>();
    }

    // Both lookups ask the project's container, the parent of Scene, so they reach the
    // project-wide instances.
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }
    GameplayEventSystem& Hub() { return Contexts.ProjectContainer().Resolve<GameplayEventSystem>(); }
};

TEST_F(BreakableTest, PiecesFlyOffAtTheFallbackSpeedKeepTheObjectsMomentumOrTakeTheGivenVelocity)
{
    struct Case
    {
        const char* what;
        Vector3 bodyVelocity;
        Vector3 customForce;
        Vector3 expected; // zero: a random direction at the fallback speed
    };
    // The expected velocity is the body's plus the given vector: (3, 0, 0) and (0, 4, 0) make (3,
    // 4, 0). When both are zero the direction is random, so only the speed of 0.8 can be checked.
    const Case cases[] = {
        {"at rest, no vector: the fallback launch", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"moving, no vector: the pieces fly on with it", {3, 0, 0}, {0, 0, 0}, {3, 0, 0}},
        {"at rest, a blast's vector", {0, 0, 0}, {0, 4, 0}, {0, 4, 0}},
        {"moving and blasted: both", {3, 0, 0}, {0, 4, 0}, {3, 4, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Engine::GameObject& box = Make(BreakableBox(c.what));
        Frame();
        auto* breakable = box.GetComponent<Breakable>();
        box.GetComponent<Engine::Rigidbody>()->SetVelocity(c.bodyVelocity);
        int heard = 0, hubHeard = 0;
        breakable->OnBreak.Subscribe([&](Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>& parts)
                                     { heard += static_cast<int>(parts.size()); });
        // The hub outlives the loop body while the counter does not, so the connection is scoped
        // to one case. Comparing the pointer keeps other boxes out of the count.
        auto hub = Engine::ScopedConnection(Hub().OnBreak.Subscribe([&](Breakable* b) { hubHeard += b == breakable; }));
        breakable->Break(c.customForce);
        // The box is already broken, so this call must neither raise the events again nor change
        // the velocities of the pieces.
        breakable->Break(Vector3(0.0f));
        EXPECT_EQ(heard, 2) << "raised once, with both pieces";
        EXPECT_EQ(hubHeard, 1);
        EXPECT_FALSE(box.ActiveSelf());
        // No frame runs between the break and these checks, so the velocities are those the break
        // gave, before gravity or a contact can alter them.
        for (const Engine::Ref<Engine::Rigidbody>& part : breakable->Parts())
        {
            // A piece still parented to the box would disappear along with it when the box is
            // switched off.
            EXPECT_EQ(part->GetTransform().GetParent(), nullptr);
            EXPECT_TRUE(part->GetGameObject().ActiveSelf());
            EXPECT_FALSE(part->IsKinematic());
            if (Engine::SqrMagnitude(c.expected) == 0.0f)
                EXPECT_NEAR(Engine::Magnitude(part->GetVelocity()), 0.8f, 1e-4f);
            else
                EXPECT_LT(Engine::Distance(part->GetVelocity(), c.expected), 1e-4f);
        }
    }
}

TEST_F(BreakableTest, ExplosionsBreakOnlyAfterTheWakingWindowAndPushPiecesAwayFromTheBlast)
{
    Engine::GameObject& box = Make(BreakableBox("Box"));
    auto* breakable = box.GetComponent<Breakable>();
    auto* receiver = box.GetComponent<Velmora::QES::QESReceiver>();
    Velmora::QES::ExplosionEventMessage blast;
    // The blast lies 2 below the box at y = 5, so the push points straight up.
    blast.Position = Vector3(0, 3, 0);
    blast.Force = 2.0f;
    // These 60 frames end inside the waking window; the 150 further on bring the total to 210,
    // which is past it.
    Frames(60);
    receiver->Deliver(blast, typeid(Velmora::QES::ExplosionEventMessage));
    EXPECT_FALSE(breakable->IsBreaked) << "unbreakable for 3 s after waking";
    Frames(150);
    receiver->Deliver(blast, typeid(Velmora::QES::ExplosionEventMessage));
    ASSERT_TRUE(breakable->IsBreaked);
    // Both pieces get the same vector although they sit at x = -0.2 and 0.2, so the push is worked
    // out once for the box and not for each piece.
    for (const Engine::Ref<Engine::Rigidbody>& part : breakable->Parts())
        EXPECT_LT(Engine::Distance(part->GetVelocity(), Vector3(0, 4, 0)), 1e-3f);
}

TEST_F(BreakableTest, BreakingPlaysTheNextPooledEffectOfItsKindAtTheSpawnPointAndAKindWithoutOneBreaksAnyway)
{
    // One wood effect, so the second wooden break takes the same one again while it still shows.
    Engine::GameObject& pool = Make(
        {{"id", 90},
         {"name", "VFXObjectPool"},
         {"components",
          {{{"type", "VFXObjectPool"},
            {"_breakableVFXPool", {{"Wood", {{{"ref", 91}, {"component", "ParticleSystem"}}}}}}}}},
         {"children",
          {{{"id", 91}, {"name", "WoodBreak"}, {"active", false}, {"components", {{{"type", "ParticleSystem"}}}}}}}},
        &PoolsObject.GetTransform());
    // A ring of one: asking for it here gives the same effect the breaks take.
    Engine::ParticleSystem* effect = pool.GetComponent<VFXObjectPool>()->GetBreakableVFX("Wood");
    ASSERT_NE(effect, nullptr);
    Engine::GameObject& first = Make(BreakableBox("Wood", {{"_breakableType", "Wood"}}, false, 1));
    Engine::GameObject& glass = Make(BreakableBox("Glass", {{"_breakableType", "Glass"}}, false, 10));
    Engine::GameObject& second = Make(BreakableBox("Wood", {{"_breakableType", "Wood"}}, false, 20));
    // Moved away from (0, 5, 0), where the first box breaks, so that the last check can tell the
    // two spawn points apart.
    second.GetTransform().SetPosition(Vector3(4, 1, 0));
    Frame();

    first.GetComponent<Breakable>()->Break(Vector3(0.0f));
    EXPECT_TRUE(effect->GetGameObject().ActiveSelf());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_LT(Engine::Distance(effect->GetTransform().GetPosition(), Vector3(0, 5, 0)), 1e-4f);

    glass.GetComponent<Breakable>()->Break(Vector3(0.0f));
    EXPECT_TRUE(glass.GetComponent<Breakable>()->IsBreaked) << "no glass effect in the pool";
    // The released piece shows that the break ran through to its pieces and did not stop at the
    // lack of an effect.
    EXPECT_FALSE(glass.GetComponent<Breakable>()->Parts().front()->IsKinematic());

    // Stopped by hand so that the next check means something: the effect can be playing again only
    // if the second break restarts it.
    effect->Stop(true);
    second.GetComponent<Breakable>()->Break(Vector3(0.0f));
    EXPECT_TRUE(effect->IsPlaying()) << "its turn came again";
    EXPECT_LT(Engine::Distance(effect->GetTransform().GetPosition(), Vector3(4, 1, 0)), 1e-4f);
}

TEST_F(BreakableTest, ConnectedBreakablesThatListEachOtherBreakOnceEach)
{
    json a = BreakableBox("A", {{"_connectedBreakables", {{{"ref", 20}, {"component", "Breakable"}}}}}, false, 10);
    json b = BreakableBox("B", {{"_connectedBreakables", {{{"ref", 10}, {"component", "Breakable"}}}}}, false, 20);
    // One parent holds both boxes, since each names the other by id. Their pieces take 11, 12, 21
    // and 22, so no id is used twice.
    Engine::GameObject& pair = Make({{"id", 5}, {"name", "Pair"}, {"children", {a, b}}});
    Frame();
    int breaks = 0;
    // One counter serves both boxes: 2 stands for one break each, and a break passed back to the
    // first box would raise it to 3.
    for (Breakable* breakable : pair.GetComponentsInChildren<Breakable>())
        breakable->OnBreak.Subscribe([&](Breakable*, const auto&) { ++breaks; });
    Breakable* first = pair.GetTransform().GetChild(0)->GetGameObject().GetComponent<Breakable>();
    Breakable* second = pair.GetTransform().GetChild(1)->GetGameObject().GetComponent<Breakable>();
    first->Break(Vector3(0.0f));
    EXPECT_EQ(breaks, 2) << "the first takes the second with it";
    EXPECT_TRUE(second->IsBreaked);
    second->Break(Vector3(0.0f));
    EXPECT_EQ(breaks, 2);
}

TEST_F(BreakableTest, TheMoneySpawnerSharesItsSumAmongPooledCoinsAndDropsTheRemainder)
{
    // One coin more than the spawner asks for, so the count of lying coins at the end also shows
    // that it takes no extra one.
    MakeCoinPool(4);
    Engine::GameObject& box = Make(BreakableBox("Box", json::object(), true));
    Frame();
    box.GetComponent<Breakable>()->Break(Vector3(0.0f));
    int lying = 0;
    for (MoneyPickup* coin : PersistentScene().FindObjectsOfType<MoneyPickup>(true))
    {
        // Passes over the coin left idle in the pool, which holds no share of the sum.
        if (!coin->IsLying())
            continue;
        ++lying;
        // Whole-number division gives 10 / 3 = 3, so the coins hold 9 together and the remaining 1
        // goes to none of them.
        EXPECT_EQ(coin->Amount(), 3) << "10 among 3 pays 3 each";
        EXPECT_NEAR(coin->Rigidbody()->GetVelocity().y, 2.0f, 1e-4f);
        // Multiplying by (1, 0, 1) drops the vertical part. The upward speed is fixed at 2, while
        // the sideways speed may be anything up to 2.
        EXPECT_LE(Engine::Magnitude(coin->Rigidbody()->GetVelocity() * Vector3(1, 0, 1)), 2.0f + 1e-4f);
    }
    EXPECT_EQ(lying, 3);
}

TEST_F(BreakableTest, ThePoolPassesOverCoinsStillLyingAndACoinTakenAgainKeepsItsMoney)
{
    MoneyObjectPool& pool = MakeCoinPool(2);
    Frame();
    MoneyPickupBase* first = pool.GetMoneyPickup();
    // From here the coin lies in the world with 5 on it, so the next request has to prefer the
    // other, idle one.
    first->Activate(5, Vector3(0, 1, 0), Vector3(0.0f));
    MoneyPickupBase* second = pool.GetMoneyPickup();
    EXPECT_NE(second, first) << "an idle coin goes before one lying in the world";
    second->Activate(7, Vector3(1, 1, 0), Vector3(0.0f));

    // Both lie in the world: the next in turn moves on, carrying what it held.
    MoneyPickupBase* again = pool.GetMoneyPickup();
    EXPECT_EQ(again, first);
    again->Activate(4, Vector3(2, 1, 0), Vector3(0.0f));
    // The 5 it still held and the 4 it was just given make 9.
    EXPECT_EQ(static_cast<MoneyPickup*>(again)->Amount(), 9);

    // Later totals are compared with this reading, so the test does not depend on what the records
    // hold at the start.
    const int before = Records().Data().Money;
    int changes = 0;
    auto hub = Engine::ScopedConnection(Hub().OnMoneyChange.Subscribe([&] { ++changes; }));
    again->Collect();
    again->Collect();
    second->Collect();
    // The first coin pays 9 once, its second Collect pays nothing, and the other coin pays 7: 9 +
    // 7 = 16.
    EXPECT_EQ(Records().Data().Money, before + 16) << "no coin's money was lost or paid twice";
    // The repeated Collect raises no event either, so two paying coins give two changes.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(again->GetGameObject().ActiveSelf());
}

TEST_F(BreakableTest, AMoneyPackPaysOnceAndWithoutItsAnimationStaysInThePlace)
{
    Engine::GameObject& pack = Make(
        {{"id", 1},
         {"name", "Pack"},
         {"components",
          {{{"type", "MoneyPack"}, {"moneyAmount", 250}, {"collectionType", 0}, {"useTransformAnimation", false}}}}});
    int flights = 0;
    // Counts only events that name this pack's transform and have the world flag set.
    auto hub = Engine::ScopedConnection(Hub().OnQuestMoneyCollect.Subscribe(
        [&](Engine::Transform* point, bool world) { flights += point == &pack.GetTransform() && world; }));
    const int before = Records().Data().Money;
    pack.GetComponent<MoneyPack>()->Collect();
    pack.GetComponent<MoneyPack>()->Collect();
    // Leaves time for a late second payment, a shrink or a switch-off to show itself before the
    // checks.
    Frames(40);
    EXPECT_EQ(Records().Data().Money, before + 250);
    EXPECT_EQ(flights, 1);
    EXPECT_TRUE(pack.ActiveSelf()) << "an icon-fly pack without its shrink stays as it is";
}

TEST_F(BreakableTest, AnInstantCoinPaysOnceSendsIconsFromItsVisualAndShrinksAwayAndATakenOneKeepsItsMoney)
{
    Engine::GameObject& coin = Make({{"id", 1},
                                     {"name", "Coin"},
                                     {"components",
                                      {{{"type", "Rigidbody"}, {"useGravity", false}},
                                       {{"type", "SphereCollider"}, {"radius", 0.1}},
                                       {{"type", "MoneyPickupUiFly"},
                                        {"amount", 5},
                                        {"scaleDuration", 0.4},
                                        {"_rb", {{"ref", 1}, {"component", "Rigidbody"}}},
                                        {"_visualRoot", {{"ref", 2}, {"component", "Transform"}}}}}},
                                     {"children", {{{"id", 2}, {"name", "Visual"}}}}});
    auto* pickup = coin.GetComponent<MoneyPickupUiFly>();
    Engine::Transform* visual = coin.GetTransform().GetChild(0);
    int flights = 0;
    // The event has to name the visual child; one that named the coin's own transform would not be
    // counted.
    auto hub = Engine::ScopedConnection(Hub().OnQuestMoneyCollect.Subscribe([&](Engine::Transform* point, bool world)
                                                                            { flights += point == visual && world; }));
    const int before = Records().Data().Money;
    pickup->Collect();
    // Ten frames end within the 0.4 s shrink, so the second Collect meets a coin that has paid but
    // is still active. The thirty frames after it see the shrink finished.
    Frames(10);
    pickup->Collect();
    EXPECT_EQ(Records().Data().Money, before + 5) << "entered again during its shrink, it pays nothing more";
    EXPECT_EQ(flights, 1);
    EXPECT_TRUE(coin.ActiveSelf()) << "still shrinking";
    Frames(30);
    EXPECT_FALSE(coin.ActiveSelf());
    // The scale is back to full once the coin is switched off, so it does not come back shrunken
    // when it is handed out again.
    EXPECT_EQ(coin.GetTransform().GetLocalScale(), Vector3(1.0f));

    // Handed out twice while it still lies uncollected: the second place holds both amounts.
    pickup->Activate(3, Vector3(0, 1, 0), Vector3(0.0f));
    pickup->Activate(4, Vector3(2, 1, 0), Vector3(0.0f));
    // Activating a coin that was not collected adds to it: 3 + 4 = 7. The 5 paid out earlier is
    // not part of the sum.
    EXPECT_EQ(pickup->Amount(), 7);
    pickup->Collect();
    // The first collection paid 5 and this one 7, 12 in all, so a collected coin can pay again
    // once it has been activated anew.
    EXPECT_EQ(Records().Data().Money, before + 12);
}

} // namespace
