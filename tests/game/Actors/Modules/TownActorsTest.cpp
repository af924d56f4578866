/*
 * Runs the real town scene and checks its pedestrians together with the systems around them: the
 * change between near and far form, the ragdoll switch of the debug service, and a thrown stone
 * that knocks out a tooth. The player's bird is the means of control, because the distance checks
 * follow the agent it carries. A test first puts the bird beside a pedestrian, lets some frames
 * pass, and then looks at the actors or acts on them.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Teeth/TeethBreakerModule.h"
#include "Actors/Modules/Teeth/ToothBreaked.h"
#include "GameSystems/DebugService/DebugService.h"
#include "GrabSystem/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/components/MeshFilter.h"

#include <vector>

namespace
{
// The town as the game loads it: its pedestrians and the player's bird, which carries the player's agent
// for the distance checks.
class TownActorsTest : public TestSupport::ActorSceneFixture
{
protected:
    // Body of the player's bird; moving it moves the agent too.
    Engine::Rigidbody* Bird = nullptr;

    void SetUp() override
    {
        std::string error;
        // Loads the game's own scene by name, so the tests depend on the object names and places
        // in it.
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Frame();
        Bird = Find<Engine::Rigidbody>("Bird");
        ASSERT_NE(Bird, nullptr);
    }

    // An actor is near while it is not shown as an imposter. A missing actor fails the test and
    // gives false, so a misspelt name cannot pass as a distant actor.
    bool IsNear(const std::string& actor)
    {
        ImposterModule* imposter = Find<ImposterModule>(actor);
        EXPECT_NE(imposter, nullptr) << actor;
        return imposter != nullptr && !imposter->IsImposter();
    }

    // Moves the bird 1.5 m to the side of the actor and stops it, since leftover speed would carry
    // it away again. The ten frames, a third of a second, let the distance checks notice the new
    // place.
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
    // The bird has not been moved yet; these frames let the checks settle for its starting place.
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
    // Collected once and used for both switches, so the same actors are checked going into ragdoll
    // and coming back.
    std::vector<RagdollModule*> ragdolls = ActiveScene().FindObjectsOfType<RagdollModule>();
    ASSERT_FALSE(ragdolls.empty());
    // The switch is raised on the service from the project container and not on the modules, so
    // the test also covers their subscription to it.
    DebugService& debug = Contexts.ProjectContainer().Resolve<DebugService>();
    debug.OnRagdollToggle.Invoke();
    // No frame lies between the event and this check: the actors switch within the call.
    for (RagdollModule* ragdoll : ragdolls)
        EXPECT_TRUE(ragdoll->IsRagdoll()) << ragdoll->GetGameObject().GetName();
    // One second as ragdolls before they are switched back.
    Frames(30, 1.0f / 30.0f);
    debug.OnRagdollToggle.Invoke();
    for (RagdollModule* ragdoll : ragdolls)
        EXPECT_FALSE(ragdoll->IsRagdoll()) << ragdoll->GetGameObject().GetName();
}

// A stone thrown into a town pedestrian's mouth knocks a tooth out: the tooth leaves the face and a
// grabbable loose tooth lies in the town.
TEST_F(TownActorsTest, AHardHitOnAPedestriansMouthKnocksOutAToothThatCanBePickedUp)
{
    PlaceBirdBeside("Pedestrian_1");
    auto* teeth = Find<Velmora::Actors::TeethBreakerModule>("Pedestrian_1");
    ASSERT_NE(teeth, nullptr);
    ASSERT_FALSE(teeth->Teeth().empty());
    Engine::GameObject& stone = ActiveScene().CreateGameObject("Stone");
    stone.SetTag("HitSource");
    stone.AddComponent<Engine::SphereCollider>()->SetRadius(0.03f);
    auto& body = *stone.AddComponent<Engine::Rigidbody>();
    // Without gravity the stone flies straight along the line it is thrown on.
    body.SetUseGravity(false);
    bool broken = false;
    // Up to five throws, because the pedestrian can move its head while the stone is on its way.
    // Each throw aims anew and the loop ends at the first broken tooth.
    for (int throwIndex = 0; throwIndex < 5 && !broken; ++throwIndex)
    {
        // Its forward direction leads out of the mouth, so the stone starts 0.4 m in front of the
        // face and flies back in.
        Engine::Transform& mouth = *teeth->Teeth()[1].SpawnPoint;
        Engine::Vector3 aim = teeth->Teeth()[1].Collider->GetBounds().center;
        Engine::Vector3 from = aim + mouth.Forward() * 0.4f;
        // Body and transform are both moved, so that they agree on the new place before the next
        // step.
        body.SetPosition(from);
        stone.GetTransform().SetPosition(from);
        body.SetVelocity(Engine::Normalize(aim - from) * 8.0f);
        // At 8 m/s the stone covers 0.4 m in 0.05 s, or three frames; 15 frames leave room for a
        // late contact.
        for (int i = 0; i < 15 && !broken; ++i)
        {
            Frame(1.0f / 60.0f);
            // Any broken tooth counts, not just the one aimed at.
            for (const auto& tooth : teeth->Teeth())
                broken = broken || !tooth.Collider->GetGameObject().ActiveSelf();
        }
    }
    ASSERT_TRUE(broken) << "a hit of 8 m/s on the mouth breaks a tooth";
    ASSERT_EQ(teeth->LooseTeeth().size(), 1u);
    Engine::GameObject* loose = teeth->LooseTeeth()[0].Get();
    ASSERT_NE(loose, nullptr);
    // This component leads from the loose object to its pickup and its mesh, the two things the
    // player can grab and see.
    auto* toothBreaked = loose->GetComponent<Velmora::Actors::ToothBreaked>();
    ASSERT_NE(toothBreaked, nullptr);
    ASSERT_NE(toothBreaked->Pickup(), nullptr);
    EXPECT_TRUE(toothBreaked->Pickup()->IsGrabbable());
    EXPECT_TRUE(loose->ActiveInHierarchy());
    EXPECT_NE(toothBreaked->MeshFilter()->SharedMesh(), nullptr) << "it shows the broken tooth's mesh";
}
