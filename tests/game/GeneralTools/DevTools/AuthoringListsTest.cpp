/*
 * Runs two authoring tools on objects built from scene data and checks what they write: one fills
 * a list of particle systems, the other edits the knots of a spline in place.
 */
#include "DevToolsTestSupport.h"

#include "GeneralTools/DevTools/FindCollisionParticles.h"
#include "GeneralTools/DevTools/SplineVectorUpResetter.h"

#include "engine/math/Quaternion.h"
#include "engine/render/components/ParticleSystem.h"
#include "platform/splines/SplineContainer.h"

using namespace Engine;

namespace
{
class AuthoringListsTest : public TestSupport::RuntimeFixture
{
protected:
    // Runs before the base fixture is torn down, so the objects are destroyed while the runtime
    // they belong to still exists.
    ~AuthoringListsTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(AuthoringListsTest, FindCollisionParticlesListsOnlyActiveSystemsWithCollisionOnAndReplacesTheList)
{
    auto particles = [](const char* name, bool collision, bool active = true)
    {
        return nlohmann::json{{"name", name},
                              {"active", active},
                              {"components", {{{"type", "ParticleSystem"}, {"collision", {{"enabled", collision}}}}}}};
    };
    auto roots = DevToolsTestSupport::Instantiate(
        Runtime, {{{"name", "Finder"}, {"components", {{{"type", "FindCollisionParticles"}}}}},
                  particles("Sparks", true),
                  particles("Smoke", false),
                  particles("Hidden", true, false),
                  {{"name", "Fountain"}, {"children", {particles("Spray", true)}}}});
    auto* finder = roots[0]->GetComponent<FindCollisionParticles>();
    // Index 2 is Smoke, whose collision is off. Seeding the list with it shows that Find starts
    // afresh instead of appending.
    finder->collidingParticles.emplace_back(roots[2]->GetComponent<ParticleSystem>());

    finder->Find();
    std::vector<std::string> found;
    for (const auto& system : finder->collidingParticles)
        found.push_back(system->GetGameObject().GetName());
    // Spray sits below Fountain, so the search has to reach children as well as roots. Hidden has
    // collision on and is left out only because it is inactive.
    EXPECT_EQ(found, (std::vector<std::string>{"Sparks", "Spray"}));
}

TEST_F(AuthoringListsTest, SplineVectorUpResetterTakesTheRollOutOfEveryKnotAndKeepsTheRest)
{
    auto roots = DevToolsTestSupport::Instantiate(
        Runtime,
        {{{"name", "Road"}, {"components", {{{"type", "SplineContainer"}}, {{"type", "SplineVectorUpResetter"}}}}}});
    auto* container = roots[0]->GetComponent<Platform::SplineContainer>();
    Platform::BezierKnot rolled;
    rolled.Position = {1, 2, 3};
    rolled.TangentOut = {0, 0, 2};
    // A pitch of -20 is the same as 340, so the expected result is this rotation with the 45 of
    // roll set to 0 and the yaw of 30 kept.
    rolled.Rotation = Euler(-20.0f, 30.0f, 45.0f);
    Platform::BezierKnot upright;
    upright.Rotation = Euler(0.0f, 200.0f, 0.0f);
    container->AddSpline(Platform::Spline({rolled, upright}, false));

    roots[0]->GetComponent<SplineVectorUpResetter>()->Reset();
    const auto& knots = container->Spline()->Knots();
    ASSERT_EQ(knots.size(), 2u);
    // Rotations are compared by the angle between them, since recomputing one from its angles can
    // change its components slightly, or their sign, without turning it.
    EXPECT_NEAR(Angle(knots[0].Rotation, Euler(340.0f, 30.0f, 0.0f)), 0.0f, 0.05f);
    EXPECT_EQ(knots[0].Position, rolled.Position);
    EXPECT_EQ(knots[0].TangentOut, rolled.TangentOut);
    // A knot without roll must come through unchanged, even with a yaw beyond 180.
    EXPECT_NEAR(Angle(knots[1].Rotation, upright.Rotation), 0.0f, 0.05f);
}
