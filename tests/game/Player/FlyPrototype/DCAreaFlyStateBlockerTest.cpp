/*
 * Checks that a FlyState reports flying as blocked while the player agent stands in a fly-blocking
 * area, and free again once it has left. Spawn puts the state and its blocker on one object and
 * injects the fixture's DistanceCheckSystem. One test walks the agent between areas and reads the
 * flag after two steps; the other reads it straight after spawning.
 */
#include "game/GeneralTools/DistanceCheckSystem/DistanceCheckFixture.h"

#include "Player/FlyPrototype/DCAreaFlyStateBlocker.h"
#include "Player/LocomotionSystem/States/FlyState.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The real distance checks with a fly-blocking area (zone 3) and the player agent (type 1) walking into it.
class DCAreaFlyStateBlockerTest : public TestSupport::DistanceCheckFixture
{
protected:
    DiContainer Container{Runtime};
    FlyState* Flight = nullptr;

    void Spawn(bool blockOnAwake)
    {
        // Must precede the injection loop below, which resolves the system from this container.
        Container.Bind<DistanceCheckSystem>().FromInstance(*System);
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", "Flight"},
                                      {"components",
                                       {{{"type", "FlyState"}},
                                        {{"type", "DCAreaFlyStateBlocker"},
                                         {"_blockOnAwake", blockOnAwake},
                                         {"_flyState", {{"ref", 1}, {"component", "FlyState"}}},
                                         {"_areaZoneType", "FlyBlocking"},
                                         {"_playerType", "Player"}}}}}}}};
        // Injection happens inside the batch, so the components have their dependencies before
        // EndBatch takes the roots.
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        Flight = roots.front()->GetComponent<FlyState>();
    }
};
} // namespace

TEST_F(DCAreaFlyStateBlockerTest, FlightIsBlockedInsideTheZoneOnly)
{
    Spawn(false);
    MakeArea("Blocker", AreaFormType::Sphere, {0, 0, 0}, {4, 4, 4}, 3);
    // A control area of another zone type: standing in its centre must leave flight free, which
    // shows that the blocker looks at the type and not at just being in an area.
    MakeArea("Other", AreaFormType::Sphere, {20, 0, 0}, {4, 4, 4}, 1);
    DistanceCheckAgent& player = MakeAgent("Player", {50, 0, 0}, 1);
    Step();
    Step();
    EXPECT_FALSE(Flight->IsBlockFlying());
    MoveTo(player, {20, 0, 0});
    Step();
    Step();
    EXPECT_FALSE(Flight->IsBlockFlying());
    MoveTo(player, {0, 0, 0});
    Step();
    Step();
    EXPECT_TRUE(Flight->IsBlockFlying());
    // Leaving has to clear the block again, not only entering set it.
    MoveTo(player, {50, 0, 0});
    Step();
    Step();
    EXPECT_FALSE(Flight->IsBlockFlying());
}

TEST_F(DCAreaFlyStateBlockerTest, BlockOnAwakeBlocksFromTheStart)
{
    // There is no area, agent or step here, so the block can only come from _blockOnAwake.
    Spawn(true);
    EXPECT_TRUE(Flight->IsBlockFlying());
}
