#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Attention/EyesModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using Velmora::Actors::AttentionModule;
using Velmora::Actors::HeadIKModule;

namespace
{
class AttentionModuleTest : public TestSupport::HumanoidSceneFixture
{
protected:
    AttentionModule* Attention = nullptr;
    HeadIKModule* HeadIK = nullptr;
    Engine::Transform* Bird = nullptr;

    void SetUp() override
    {
        LoadHumanoid();
        Attention = &Humanoid->GetModule<AttentionModule>();
        HeadIK = &Humanoid->GetModule<HeadIKModule>();
        Attention->SetEnabled(true);
        Bird = &ActiveScene().CreateGameObject("Bird").GetTransform();
        Bird->SetPosition(Engine::Vector3(2.0f, 1.5f, 3.0f));
    }
};
} // namespace

TEST_F(AttentionModuleTest, LookPointRidesOnAMovingTargetAndTheHeadFollowsIt)
{
    Attention->SetTarget(Bird);
    EXPECT_EQ(HeadIK->Target(), Attention->LookPoint());
    EXPECT_EQ(Humanoid->GetModule<Velmora::Actors::EyesModule>().Target(), Attention->LookPoint()) << "eyes too";
    EXPECT_FLOAT_EQ(HeadIK->Weight(), 1.0f);
    Bird->SetPosition(Engine::Vector3(-4.0f, 2.0f, 1.0f));
    EXPECT_LT(Engine::Distance(Attention->LookPoint()->GetPosition(), Bird->GetPosition()), 1e-4f);

    Attention->ResetAttention();
    EXPECT_EQ(Attention->Target(), nullptr);
    EXPECT_FLOAT_EQ(HeadIK->Weight(), 0.0f);
    EXPECT_EQ(Humanoid->GetModule<Velmora::Actors::EyesModule>().Target(), nullptr);
    EXPECT_EQ(Attention->LookPoint()->GetParent(), &Attention->GetTransform()) << "back under the actor";
}

TEST_F(AttentionModuleTest, TimedLookEndsInRealTimeUnlessAnotherLookCancelsIt)
{
    Attention->SetTarget(Engine::Vector3(1.0f, 1.6f, 2.0f), 2.0f);
    EXPECT_EQ(Attention->Target(), Attention->LookPoint());
    Frames(60 * 2 + 5);
    EXPECT_EQ(Attention->Target(), nullptr) << "the timed look ended";

    Attention->SetTarget(Engine::Vector3(1.0f, 1.6f, 2.0f), 2.0f);
    Frames(60);
    Attention->SetTarget(Bird);
    Frames(60 * 2);
    EXPECT_EQ(Attention->Target(), Bird) << "the first look's end was cancelled";
}

TEST_F(AttentionModuleTest, HeadIKEasesTheLookOnAUnitSphereAroundTheHeadWhileVisible)
{
    HeadIK->SetTarget(Bird);
    HeadIK->SetWeight(1.0f);
    HeadIK->Step(0.25f);
    EXPECT_FLOAT_EQ(HeadIK->AppliedWeight(), 0.5f) << "the template's weight speed is 2 per second";
    HeadIK->Step(1.0f);
    EXPECT_FLOAT_EQ(HeadIK->AppliedWeight(), 1.0f);
    Engine::Transform* head = &Find<Engine::Transform>("head")->GetTransform();
    EXPECT_NEAR(Engine::Distance(HeadIK->LookPoint(), head->GetPosition()), 1.0f, 1e-4f);

    HeadIK->SetBodyWeight(0.0f);
    EXPECT_FLOAT_EQ(HeadIK->BodyWeight(), 0.0f);
    HeadIK->ResetBodyWeight();
    EXPECT_FLOAT_EQ(HeadIK->BodyWeight(), 0.3f) << "the template's value, not 0";

    HeadIK->SetTarget(nullptr);
    HeadIK->Step(0.25f);
    EXPECT_FLOAT_EQ(HeadIK->AppliedWeight(), 0.5f) << "clearing the target fades the look out";
}
