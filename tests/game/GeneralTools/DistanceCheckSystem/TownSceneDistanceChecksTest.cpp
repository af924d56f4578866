#include "support/RuntimeFixture.h"

#include "GeneralTools/ActivityController/ActivityController.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/AssetDatabase.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The town scene holds the distance-check installer in its context and a presence area with one activity
// prop inside it.
class TownSceneDistanceChecksTest : public TestSupport::RuntimeFixture
{
protected:
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
};
} // namespace

TEST_F(TownSceneDistanceChecksTest, TheTownSceneWithTheDistanceCheckObjectsKeepsItsPropAwake)
{
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    auto& system = Contexts.SceneContainer().Resolve<DistanceCheckSystem>();
    Frames(3);
    // The presence area and the death zone; the prop and the bird.
    EXPECT_EQ(system.AreaCount(), 2);
    EXPECT_EQ(system.AgentCount(), 2);
    auto* prop = Runtime.Scenes().ActiveScene()->FindObjectOfType<ActivityController>();
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->IsPlayerNearby);
    Frames(240);
    EXPECT_TRUE(prop->IsActive());
}
