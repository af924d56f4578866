#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/Animator/ActorStateAnimationPack.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "NPC/States/Errands/ActorZooStateAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/core/Routine.h"

namespace
{
// One step that plays the walk blend's state and no enter, idle or exit state.
class OneStepPack final : public Velmora::Actors::ActorStateAnimationPack
{
public:
    std::string EnterState() const override { return None(); }
    std::string IdleState() const override { return None(); }
    std::string ExitState() const override { return None(); }
    int ChildCount() const override { return 1; }
    Velmora::Actors::ActorStateAnimationBase& Child(int) override { return _step; }

private:
    static std::string None() { return Velmora::Actors::ActorStateAnimation::None; }
    Velmora::Zoo::Actors::ActorZooStateAnimation _step{"TurnToIdle"};
};

class ActorStateAnimationPackTest : public TestSupport::HumanoidSceneFixture
{
};
} // namespace

// The round count is drawn as a real number and rounds run while fewer have: 1.0 gives one, 2.3 three.
TEST_F(ActorStateAnimationPackTest, RoundsRunWhileFewerThanTheDrawnCountHaveRun)
{
    LoadHumanoid();
    auto& animator = Humanoid->GetModule<Velmora::Actors::AnimatorModule>();
    for (auto [drawn, rounds] : {std::pair{1.0f, 1}, std::pair{2.3f, 3}, std::pair{0.0f, 0}})
    {
        const float count = drawn; // clang 14 cannot capture a structured binding in a lambda
        OneStepPack pack;
        pack.SetRandomState();
        EXPECT_EQ(pack.Picked(), 0);
        bool done = false;
        auto run = [&]() -> Engine::Routine
        {
            Engine::Routine steps = pack.StepByStep(animator, {0.5f, 0.5f}, {count, count}, 0.1f);
            co_await steps;
            done = true;
        };
        Humanoid->StartRoutine(run());
        for (int i = 0; i < 10 * 30 && !done; ++i)
            Frame(1.0f / 30.0f);
        EXPECT_TRUE(done) << count;
        EXPECT_EQ(pack.RoundsRun(), rounds) << count;
    }
}

// A new pick asked for while the pack runs lets the wait in progress finish and then ends the pack.
TEST_F(ActorStateAnimationPackTest, ANewPickMidRunEndsThePackAfterTheCurrentWait)
{
    LoadHumanoid();
    auto& animator = Humanoid->GetModule<Velmora::Actors::AnimatorModule>();
    OneStepPack pack;
    pack.SetRandomState();
    bool done = false;
    auto run = [&]() -> Engine::Routine
    {
        Engine::Routine steps = pack.StepByStep(animator, {1.0f, 1.0f}, {5.0f, 5.0f}, 0.1f);
        co_await steps;
        done = true;
    };
    Humanoid->StartRoutine(run());
    for (int i = 0; i < 15; ++i)
        Frame(1.0f / 30.0f);
    ASSERT_EQ(pack.RoundsRun(), 1);
    pack.SetRandomState();
    for (int i = 0; i < 10; ++i)
        Frame(1.0f / 30.0f);
    EXPECT_FALSE(done) << "the wait in progress finishes first";
    for (int i = 0; i < 30 && !done; ++i)
        Frame(1.0f / 30.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(pack.RoundsRun(), 1);
    EXPECT_FALSE(pack.IsChanged());
}
