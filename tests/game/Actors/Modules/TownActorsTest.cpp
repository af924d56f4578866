#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "GameSystems/DebugService/DebugService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace
{
// The town as the game loads it: its pedestrians and the player's bird, which carries the player's agent
// for the distance checks.
class TownActorsTest : public TestSupport::ActorSceneFixture
{
protected:
    Engine::Rigidbody* Bird = nullptr;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Frame();
        Bird = Find<Engine::Rigidbody>("Bird");
        ASSERT_NE(Bird, nullptr);
    }

    bool IsNear(const std::string& actor)
    {
        ImposterModule* imposter = Find<ImposterModule>(actor);
        EXPECT_NE(imposter, nullptr) << actor;
        return imposter != nullptr && !imposter->IsImposter();
    }

    void PlaceBirdBeside(const std::string& actor)
    {
        Engine::Vector3 at = Find<Engine::Transform>(actor)->GetTransform().GetPosition();
        Bird->SetPosition(at + Engine::Vector3(1.5f, 0.05f, 0.0f));
        Bird->SetVelocity(Engine::Vector3(0.0f));
        Frames(10, 1.0f / 30.0f);
    }
};
} // namespace

// Pedestrian_0 starts a few metres from the bird, Pedestrian_2 across the town.
TEST_F(TownActorsTest, ActorsBesideTheBirdTakeTheirNearFormAndTheOthersStayFar)
{
    Frames(10, 1.0f / 30.0f);
    EXPECT_TRUE(IsNear("Pedestrian_0"));
    EXPECT_FALSE(IsNear("Pedestrian_2"));

    PlaceBirdBeside("Pedestrian_2");
    EXPECT_TRUE(IsNear("Pedestrian_2")) << "the agent flies with the bird";
    EXPECT_FALSE(IsNear("Pedestrian_0")) << "the bird left its area";
}

TEST_F(TownActorsTest, TheDebugPanelSwitchesTheTownsActorsIntoRagdollAndBack)
{
    PlaceBirdBeside("Pedestrian_1");
    std::vector<RagdollModule*> ragdolls = ActiveScene().FindObjectsOfType<RagdollModule>();
    ASSERT_FALSE(ragdolls.empty());
    DebugService& debug = Contexts.ProjectContainer().Resolve<DebugService>();
    debug.OnRagdollToggle.Invoke();
    for (RagdollModule* ragdoll : ragdolls)
        EXPECT_TRUE(ragdoll->IsRagdoll()) << ragdoll->GetGameObject().GetName();
    Frames(30, 1.0f / 30.0f);
    debug.OnRagdollToggle.Invoke();
    for (RagdollModule* ragdoll : ragdolls)
        EXPECT_FALSE(ragdoll->IsRagdoll()) << ragdoll->GetGameObject().GetName();
}
