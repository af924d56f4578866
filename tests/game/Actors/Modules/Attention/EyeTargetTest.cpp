/*
 * Loads a ball whose eye target has an offset of 0.2 and checks that its random look point is one
 * transform, parented to the ball and placed 0.2 from the ball's position on each draw.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Attention/EyeTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using Velmora::Actors::EyeTarget;

namespace
{
class EyeTargetTest : public TestSupport::ActorSceneFixture
{
};
} // namespace

TEST_F(EyeTargetTest, RandomPointIsTheOneLookPointMovedToExactlyTheOffset)
{
    std::string error;
    ASSERT_TRUE(LoadScene(R"({"id": 10, "name": "Ball", "transform": {"position": [1, 2, 3]},
                              "components": [{"type": "EyeTarget", "_maxOffset": 0.2}]})",
                          &error))
        << error;
    Frame();
    auto* target = Find<EyeTarget>("Ball");
    Engine::Transform* point = target->RealTarget();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetGameObject().GetName(), "RealTarget");
    EXPECT_EQ(point->GetParent(), &target->GetTransform());
    // Repeated draws also catch an offset that piles up from call to call instead of starting from
    // the ball again.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(target->GetRandomPoint(), point);
        EXPECT_NEAR(Engine::Distance(point->GetPosition(), Engine::Vector3(1, 2, 3)), 0.2f, 1e-5f);
    }
}
