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
// The objects the town scene gets for the distance checks: the installer in the scene context and a
// presence area with one activity prop inside it.
const char* const kInstaller =
    R"({ "type": "DistanceCheckSystemInstaller", "_distanceCheckSystem": "templates/DistanceCheckSystem" })";
const char* const kRoots = R"([
  { "id": 9101, "name": "PlayerPresenceArea", "template": "templates/PlayerPresenceArea", "transform": { "position": [0, 0, 0] } },
  { "id": 9102, "name": "ActivityProp", "template": "templates/ActivityProp", "transform": { "position": [5, 0, 5] } }
])";

class TownSceneDistanceChecksTest : public TestSupport::RuntimeFixture
{
protected:
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
};
} // namespace

TEST_F(TownSceneDistanceChecksTest, TheTownSceneWithTheDistanceCheckObjectsKeepsItsPropAwake)
{
    nlohmann::json scene = Runtime.Assets().LoadJson("scenes/NonVrBlocking_04 Logic");
    nlohmann::json& context = scene["objects"][0];
    ASSERT_EQ(context["name"], "SceneContext");
    nlohmann::json& installers = context["children"][0];
    ASSERT_EQ(installers["name"], "Installers");
    context["components"][0]["installers"].push_back(
        {{"ref", installers["id"]}, {"component", "DistanceCheckSystemInstaller"}});
    installers["components"].push_back(nlohmann::json::parse(kInstaller));
    for (const nlohmann::json& root : nlohmann::json::parse(kRoots))
        scene["objects"].push_back(root);

    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("NonVrBlocking_04 Logic", scene, &error)) << error;
    auto& system = Contexts.SceneContainer().Resolve<DistanceCheckSystem>();
    Frames(3);
    EXPECT_EQ(system.AreaCount(), 1);
    EXPECT_EQ(system.AgentCount(), 1);
    auto* prop = Runtime.Scenes().ActiveScene()->FindObjectOfType<ActivityController>();
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->IsPlayerNearby);
    Frames(240);
    EXPECT_TRUE(prop->IsActive());
}
