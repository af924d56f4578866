/*
 * Plays the town's logic scene and watches what its own spawn loop does with the pooled
 * pedestrians. One test follows a single person out to an observe point and back to an idle place;
 * the other checks that people get their skins when they are handed out, not before. Both advance
 * in fixed steps of 1/30 s until something happens or a frame limit runs out, so the limits are in
 * game time and do not depend on the speed of the machine.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Skins/ActorSkinModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/World/ActorPool.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/MonoInstaller.h"

#include <set>

using Velmora::Zoo::Actors::ActorPool;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::ActorWorldPoints;
using Velmora::Zoo::Actors::ActorZoo;

namespace
{
class TownPedestriansTest : public TestSupport::ActorSceneFixture
{
protected:
    // Leaves out y, so that a height difference between a point and a pedestrian's root does not
    // count: (0, 5, 0) and (3, 0, 4) are 5 apart.
    static float FlatDistance(const Engine::Vector3& a, const Engine::Vector3& b)
    {
        return Engine::Distance(Engine::Vector2(a.x, a.z), Engine::Vector2(b.x, b.z));
    }
};
} // namespace

TEST_F(TownPedestriansTest, APooledPedestrianWalksToAnObservePointWatchesAndReturnsToItsIdlePlace)
{
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    Frame();
    auto* pool = Find<ActorPool>("ActorPool");
    auto* points = Find<ActorWorldPoints>("ActorWorld");
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(pool->Actors().size(), 5u);

    // Idle pedestrians of every kind stand in their idle states from the start.
    const std::pair<const char*, int> idlers[] = {
        {"IdlePedestrianStanding", ActorStates::IdleStanding}, {"IdlePedestrianSitting", ActorStates::IdleSitting},
        {"IdlePedestrianTalking", ActorStates::IdleTalk},      {"IdlePedestrianAny", ActorStates::IdleAny},
        {"IdlePedestrianIceCream", ActorStates::IdleIceCream}, {"IdlePedestrianPhone", ActorStates::IdlePhone},
        {"IdlePedestrianCamera", ActorStates::IdleCamera}};
    for (const auto& [name, id] : idlers)
    {
        Velmora::Actors::StateMachineModule* machine = nullptr;
        // The state machine sits one level below the named pedestrian, so it is the parent's name
        // that is compared. If several match, the last one found is checked.
        for (auto* candidate : ActiveScene().FindObjectsOfType<Velmora::Actors::StateMachineModule>(true))
            if (candidate->GetTransform().GetParent()->GetGameObject().GetName() == name)
                machine = candidate;
        ASSERT_NE(machine, nullptr) << name;
        EXPECT_TRUE(machine->IsState(id)) << name;
    }

    // Within a minute of game time someone is spawned, walks its errand and watches at an observe point.
    ActorZoo* watcher = nullptr;
    // The limit is 2700 frames of 1/30 s, which is 90 s of game time; the loop ends sooner once a
    // watcher is found.
    for (int i = 0; i < 90 * 30 && watcher == nullptr; ++i)
    {
        Frame(1.0f / 30.0f);
        // The active check comes before the state check, so a person still waiting in the pool is
        // never taken for a watcher. If two reach the state in the same frame, the later one in
        // the pool is followed.
        for (const auto& root : pool->Actors())
            if (auto* actor = root->GetGameObject().GetComponent<ActorZoo>();
                root->GetGameObject().ActiveSelf() && actor->StateMachine()->IsState(ActorStates::ObserveAction))
                watcher = actor;
    }
    ASSERT_NE(watcher, nullptr) << "nobody reached an observe point in 90 s";
    const Engine::Vector3 at = watcher->GetTransform().GetPosition();
    // Starts far above any distance in the scene, so if both sides had no points the check below
    // would fail instead of passing by accident.
    float nearest = 1e9f;
    for (auto* side : {&points->North(), &points->South()})
        for (const auto& point : side->ObservePoints())
            nearest = std::min(nearest, FlatDistance(point->GetPosition(), at));
    EXPECT_LT(nearest, 1.0f) << "it watches from the point it walked to";

    // Sent back (as after a fright), it walks to where it first stood and takes up its idle activity.
    watcher->StateMachine()->ChangeState(ActorStates::ReturnToIdle);
    for (int i = 0; i < 90 * 30 && !watcher->StateMachine()->IsState(ActorStates::IdleStanding); ++i)
        Frame(1.0f / 30.0f);
    // The loop above also ends when its 90 s run out, so the state has to be checked again here.
    EXPECT_TRUE(watcher->StateMachine()->IsState(ActorStates::IdleStanding));
    // Measures to the nearest of all spawn points, as the test does not record where this person
    // came out.
    float home = 1e9f;
    for (const auto& spawn : points->SpawnPoints())
        home = std::min(home, FlatDistance(spawn->GetPosition(), watcher->GetTransform().GetPosition()));
    EXPECT_LT(home, 0.5f) << "its idle place is the spawn point it first appeared at";
}

TEST_F(TownPedestriansTest, PooledPedestriansAreDressedAsThePoolHandsThemOut)
{
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    Frame();
    auto* pool = Find<ActorPool>("ActorPool");
    ASSERT_NE(pool, nullptr);
    // The skin module sits somewhere below the pooled root, so it is searched for among the
    // children. A null SkinRuntime is how the test tells an undressed person.
    auto skinOf = [](const Engine::Ref<Engine::MonoInstaller>& root)
    { return root->GetGameObject().GetComponentInChildren<Velmora::Actors::ActorSkinModule>(true); };
    // The pool is made after the scene's people were dressed at start: nobody in it wears a skin yet.
    for (const auto& root : pool->Actors())
        ASSERT_FALSE(skinOf(root)->SkinRuntime());

    // The town's spawn loop sends the pooled people out; each is dressed as it goes.
    int out = 0;
    for (int i = 0; i < 60 * 30 && out < 2; ++i)
    {
        Frame(1.0f / 30.0f);
        // Counted afresh each frame, because adding to the old count would take one person seen in
        // two frames for two people.
        out = 0;
        for (const auto& root : pool->Actors())
            out += root->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    ASSERT_GE(out, 2) << "the spawn loop sent out two people within a minute";
    std::set<const void*> looks;
    for (const auto& root : pool->Actors())
        if (root->GetGameObject().ActiveSelf())
        {
            ASSERT_TRUE(skinOf(root)->SkinRuntime()) << root->GetGameObject().GetName();
            // Looks are compared by the address of their meshes, so two people sharing a skin's
            // meshes would leave one entry fewer than there are people out.
            looks.insert(skinOf(root)->SkinRuntime()->LODMeshes.get());
        }
    EXPECT_EQ(looks.size(), static_cast<size_t>(out)) << "the least worn skins go first: no two alike";

    // A free one asked for twice is dressed once.
    ActorZoo* next = pool->GetActor();
    ASSERT_NE(next, nullptr);
    auto* skin = next->GetGameObject().GetComponentInChildren<Velmora::Actors::ActorSkinModule>(true);
    ASSERT_TRUE(skin->SkinRuntime());
    const void* first = skin->SkinRuntime()->LODMeshes.get();
    // Nothing sends the person out between the two requests, so it is still free and the same one
    // must come back. The unchanged mesh address then shows that the second request did not give
    // it another skin.
    EXPECT_EQ(pool->GetActor(), next);
    EXPECT_EQ(skin->SkinRuntime()->LODMeshes.get(), first);
}
