#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"

using namespace Engine;

namespace
{
class StepCounter : public Behaviour
{
public:
    int Fixed = 0;
    int Frames = 0;
    void FixedUpdate() override { ++Fixed; }
    void Update() override { ++Frames; }
};

class FrameLoopTest : public TestSupport::RuntimeFixture
{
};
} // namespace

TEST_F(FrameLoopTest, AccumulatorGivesZeroOneOrSeveralPhysicsSteps)
{
    auto* counter = PersistentScene().CreateGameObject("Counter").AddComponent<StepCounter>();
    Runtime.GetTime().SetFixedDeltaTime(0.02f);
    struct Case
    {
        float Delta;
        int Steps;
    };
    // Accumulated: 0.01, 0.02, 0.07, 0.075, 0.12.
    const Case cases[] = {{0.01f, 0}, {0.01f, 1}, {0.05f, 2}, {0.005f, 0}, {0.045f, 3}};
    for (const Case& c : cases)
    {
        int before = counter->Fixed;
        Frame(c.Delta);
        EXPECT_EQ(counter->Fixed - before, c.Steps) << "delta " << c.Delta;
        EXPECT_EQ(Runtime.Loop().LastFixedStepCount(), c.Steps);
    }
    EXPECT_EQ(counter->Frames, 5);
}

TEST_F(FrameLoopTest, StagesRunInOrderAndTimeScaleSlowsGameTime)
{
    std::vector<std::string> order;
    Runtime.Loop().AddStep(FrameStage::Render, 0, [&] { order.push_back("render"); });
    Runtime.Loop().AddStep(FrameStage::FrameEnd, 0, [&] { order.push_back("frame end"); });
    Runtime.Loop().AddStep(FrameStage::Late, 5, [&] { order.push_back("late 5"); });
    Runtime.Loop().AddStep(FrameStage::Late, -5, [&] { order.push_back("late -5"); });
    auto removed = Runtime.Loop().AddStep(FrameStage::Culling, 0, [&] { order.push_back("culling"); });
    Runtime.Loop().RemoveStep(removed);
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"late -5", "late 5", "frame end", "render"}));

    Runtime.GetTime().SetTimeScale(0.0001f);
    float before = Runtime.GetTime().GameTime();
    Frame(1.0f / 3.0f);
    EXPECT_NEAR(Runtime.GetTime().GameTime() - before, 1.0f / 3.0f * 0.0001f, 1e-7f);
    EXPECT_NEAR(Runtime.GetTime().UnscaledDeltaTime(), 1.0f / 3.0f, 1e-6f);
}
