/*
 * Loads the town scene with physics and the context system running, then checks its wanted and
 * death zones against the geometry around them. Zones are looked up by object name, and their
 * world bounds supply the sphere for the overlap query and the size the marker is compared with.
 * The tests only read the scene.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

#include <string>

using namespace Engine;

namespace
{
// The town's zones as a bird meets them: the wanted zone lies in open air it can fly into, and the death
// zone shows where it is before it kills.
class TownZonesTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
    Scene* Town = nullptr;

    void SetUp() override
    {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use Town
        // without checking it.
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Town = Runtime.Scenes().ActiveScene();
        Frame();
    }

    // Gives the first area of that name, or null when there is none, so callers assert on it
    // before use.
    DistanceCheckArea* Zone(const std::string& name) const
    {
        for (DistanceCheckArea* area : Town->FindObjectsOfType<DistanceCheckArea>())
            if (area->GetGameObject().GetName() == name)
                return area;
        return nullptr;
    }

    // The solid colliders inside the zone's sphere.
    std::string SolidsInside(const DistanceCheckArea& zone) const
    {
        // Half the width of the bounds serves as the radius, which fits because the zone is a
        // sphere.
        const Bounds bounds = zone.GetWorldBounds();
        std::string inside;
        // Returns names and not a count, so a failed comparison with the empty string prints what
        // stands in the way.
        for (Collider* collider : Engine::Physics::OverlapSphere(*Town, bounds.center, bounds.extents.x))
            if (!collider->IsTrigger())
                inside += collider->GetGameObject().GetName() + " ";
        return inside;
    }
};
} // namespace

TEST_F(TownZonesTest, TheWantedZoneIsOpenAirUnderAnOpenSky)
{
    DistanceCheckArea* wanted = Zone("WantedZone");
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(SolidsInside(*wanted), "");
    // A bird reaches it from above, whatever street it comes along.
    const Vector3 centre = wanted->GetWorldBounds().center;
    EXPECT_FALSE(Engine::Physics::Raycast(*Town, centre, Vector3(0.0f, 1.0f, 0.0f), 100.0f));
}

TEST_F(TownZonesTest, TheDeathZoneIsDrawnAsTheSphereItKillsIn)
{
    DistanceCheckArea* death = Zone("DeathZone");
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(SolidsInside(*death), "");
    auto renderers = death->GetGameObject().GetComponentsInChildren<MeshRenderer>();
    // Exactly one renderer, or the marker measured below might not be the one that is seen.
    ASSERT_EQ(renderers.size(), 1u);
    MeshRenderer& marker = *renderers.front();
    EXPECT_TRUE(marker.IsEnabled() && marker.GetGameObject().ActiveInHierarchy());
    const Bounds zone = death->GetWorldBounds();
    const Bounds drawn = marker.GetBounds();
    EXPECT_LT(Distance(drawn.center, zone.center), 0.01f);
    // Extents are half sizes, so this compares the two radii.
    EXPECT_NEAR(drawn.extents.x, zone.extents.x, 0.05f) << "the marker is the zone's own size";
    EXPECT_NEAR(drawn.extents.y, zone.extents.y, 0.05f);
}
