/*
 * Exercises a pool that lends transforms to actors, checking that an item has one holder at a time
 * and that an actor holds one item at a time. The fixture loads a small scene of actors and
 * points, then fills the pool's item list by hand. The tests work through take, release and query
 * calls, and sweep random seeds so that a pick cannot pass by a lucky start. Points are also
 * destroyed, to show that dead entries are passed over.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Police/Picket/PicketPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

namespace
{

using Velmora::Actors::Actor;

// Three stand points and three bare actors.
class PicketPoolTest : public TestSupport::ActorSceneFixture
{
protected:
    PicketPool<Engine::Transform> Pool;
    Actor* A = nullptr;
    Actor* B = nullptr;
    Actor* C = nullptr;
    Engine::Transform* Points[3] = {};

    void SetUp() override
    {
        std::string objects;
        // Actors get ids 10 to 12 and points 20 to 22, so i = 1 gives Actor1 id 11 and Point1 id
        // 21.
        for (int i = 0; i < 3; ++i)
            objects += R"({"id": )" + std::to_string(10 + i) + R"(, "name": "Actor)" + std::to_string(i) +
                       R"(", "components": [{"type": "GameObjectContext", "installers": [{"ref": )" +
                       std::to_string(10 + i) + R"(, "component": "Actor"}]}, {"type": "Actor"}]},)" + R"({"id": )" +
                       std::to_string(20 + i) + R"(, "name": "Point)" + std::to_string(i) + R"("},)";
        // Each pass ends with a comma, and the last one would break the JSON list.
        objects.pop_back();
        std::string error;
        ASSERT_TRUE(LoadScene(objects, &error)) << error;
        Frame();
        A = Find<Actor>("Actor0");
        B = Find<Actor>("Actor1");
        C = Find<Actor>("Actor2");
        for (int i = 0; i < 3; ++i)
        {
            Points[i] = Find<Engine::Transform>("Point" + std::to_string(i));
            Pool.Items.push_back(Points[i]);
        }
        ASSERT_NE(C, nullptr);
    }
};

TEST_F(PicketPoolTest, HandsOutOnlyFreeItemsOnePerActor)
{
    ASSERT_EQ(Pool.TakeItem(*A, Points[0]), Points[0]);
    ASSERT_EQ(Pool.TakeItem(*B, Points[2]), Points[2]);
    // Whatever the start index, the free point is the one found.
    for (uint32_t seed = 0; seed < 20; ++seed)
    {
        Engine::Random::Seed(seed);
        EXPECT_EQ(Pool.GetRandomItem(Pool.Items), Points[1]) << seed;
    }
    // A held item and a second item for a holder are refused, and the holder keeps the first.
    EXPECT_EQ(Pool.TakeItem(*C, Points[0]), nullptr);
    EXPECT_EQ(Pool.TakeItem(*A, Points[1]), nullptr);
    EXPECT_EQ(Pool.HeldBy(*A), Points[0]);
    EXPECT_EQ(Pool.TakeItem(*C, nullptr), nullptr);

    EXPECT_EQ(Pool.TakeRandomItem(*C), Points[1]);
    EXPECT_EQ(Pool.GetRandomItem(Pool.Items), nullptr);
    // A gives up the first point while B and C keep theirs, so the next random take has one
    // choice.
    Pool.ReleaseItem(*A);
    EXPECT_EQ(Pool.HeldCount(), 2);
    EXPECT_EQ(Pool.TakeRandomItem(*A), Points[0]);
    // Releasing twice changes nothing more.
    Pool.ReleaseItem(*B);
    Pool.ReleaseItem(*B);
    EXPECT_EQ(Pool.HeldCount(), 2);
}

TEST_F(PicketPoolTest, EmptyPoolsAndDestroyedItemsGiveNothingButTheRestStaysUsable)
{
    PicketPool<Engine::Transform> empty;
    EXPECT_EQ(empty.TakeRandomItem(*A), nullptr);
    EXPECT_EQ(empty.HeldCount(), 0);

    Engine::Object::Destroy(&Points[0]->GetGameObject());
    Engine::Object::Destroy(&Points[1]->GetGameObject());
    Frame();
    for (uint32_t seed = 0; seed < 10; ++seed)
    {
        Engine::Random::Seed(seed);
        EXPECT_EQ(Pool.GetRandomItem(Pool.Items), Points[2]) << seed;
    }
    EXPECT_EQ(Pool.TakeRandomItem(*A), Points[2]);
    EXPECT_EQ(Pool.TakeRandomItem(*B), nullptr);
    // An item destroyed in an actor's hand frees the actor for another.
    Engine::Object::Destroy(&Points[2]->GetGameObject());
    Frame();
    // No live point is left, so A gets nothing; its hold has ended without a release call.
    EXPECT_EQ(Pool.TakeRandomItem(*A), nullptr);
    EXPECT_EQ(Pool.HeldBy(*A), nullptr);
    EXPECT_EQ(Pool.HeldCount(), 0);
}

} // namespace
