/*
 * Checks the static weight function with a table of hand offsets from one grip, then steps the
 * fade of a single module through BeginIK, Step and EndIK. No scene or runtime is needed.
 */
#include "NPC/States/Cage/HandCageIKModule.h"

#include <gtest/gtest.h>

using Velmora::Zoo::Actors::HandCageIKModule;

namespace
{

TEST(HandCageIKModuleTest, AHandsWeightFallsOffAsTheAnimatedHandStraysFromItsGrip)
{
    // Full weight up to x, none from y on, linear between: 0.13 off gives (0.2 - 0.13) / (0.2 -
    // 0.06) = 0.5. Sideways counts both ways, height only above the grip and depth only short of
    // the bars.
    const Engine::Vector2 range{0.06f, 0.2f};
    struct Case
    {
        const char* what;
        Engine::Vector3 hand;
        float weight;
    };
    const Engine::Vector3 grip{0.2f, 1.0f, 0.3f};
    const Case cases[] = {
        {"on the grip", grip, 1.0f},
        {"within the near range", grip + Engine::Vector3(0.05f, -0.05f, 0.05f), 1.0f},
        {"half-way sideways", grip + Engine::Vector3(0.13f, 0.0f, 0.0f), 0.5f},
        {"half-way sideways the other way", grip - Engine::Vector3(0.13f, 0.0f, 0.0f), 0.5f},
        {"beyond the far range sideways", grip + Engine::Vector3(0.25f, 0.0f, 0.0f), 0.0f},
        {"short of the bars", grip - Engine::Vector3(0.0f, 0.0f, 0.13f), 0.5f},
        {"past the bars", grip + Engine::Vector3(0.0f, 0.0f, 0.5f), 1.0f},
        {"above the grip", grip + Engine::Vector3(0.0f, 0.3f, 0.0f), 0.0f},
        {"below the grip", grip - Engine::Vector3(0.0f, 0.3f, 0.0f), 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HandCageIKModule::HandWeight(grip, c.hand, range, 1.0f), c.weight, 1e-4f) << c.what;
    EXPECT_NEAR(HandCageIKModule::HandWeight(grip, grip, range, 0.25f), 0.25f, 1e-6f) << "scaled by the fade";
}

TEST(HandCageIKModuleTest, TheGripFadesInAndOutOverItsDurationAndStaysOffOnceFadedOut)
{
    HandCageIKModule module;
    module.BeginIK(nullptr);
    module.Step(0.25f);
    EXPECT_NEAR(module.WeightLerp(), 0.5f, 1e-5f);
    // The first 0.25 s gave 0.5, so this step would reach 1.5 without the cap.
    module.Step(0.5f);
    EXPECT_FLOAT_EQ(module.WeightLerp(), 1.0f) << "capped at 1";
    module.EndIK();
    module.Step(0.25f);
    EXPECT_NEAR(module.WeightLerp(), 0.5f, 1e-5f);
    module.Step(0.3f);
    // From 0.5 this 0.3 s step ends near -0.1: the value is not cut at 0, and being below 0 stops
    // further steps.
    const float below = module.WeightLerp();
    EXPECT_LT(below, 0.0f);
    module.Step(0.3f);
    EXPECT_FLOAT_EQ(module.WeightLerp(), below) << "faded out, it changes no more";
}

} // namespace
