// The configurator's tables: which restriction pairs a device level matches, when each marker applies,
// how the device is rated, and what applying and lifting restrictions does to the pipeline.
#include "Plugins/PerformanceConfigurator/RuntimePerformanceConfigurator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/pipeline/RenderPipeline.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

using namespace VLM::PerformanceConfigurator;

namespace
{
using L = DevicePowerLevel;
using R = GameRestrictions;

// Gives each test a new runtime whose persistent scene holds the configurator and the camera it
// watches. The two raw pointers don't own anything: the objects belong to the scene and go with
// the runtime.
class RuntimePerformanceConfiguratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{}, &_clock);
        Engine::Scene& scene = _runtime->Scenes().PersistentScene();
        _configurator = scene.CreateGameObject("Configurator").AddComponent<RuntimePerformanceConfigurator>();
        _camera = &scene.CreateGameObject("Camera").GetTransform();
        _configurator->SetCameraTransform(_camera);
    }

    // Declared before the runtime, which is given its address: members are destroyed in reverse
    // order, so the clock outlives its user.
    Engine::ManualClock _clock;
    std::unique_ptr<Engine::Runtime> _runtime;
    RuntimePerformanceConfigurator* _configurator = nullptr;
    Engine::Transform* _camera = nullptr;
};
} // namespace

TEST_F(RuntimePerformanceConfiguratorTest, PairsMatchTheLevelsTheirMaskHolds)
{
    // One pair for every level and one for the two lower levels, so a result shows which of the
    // masks matched.
    const WantedPerformanceMarker marker(*_configurator,
                                         {{L::Any, R::HighGPULoad}, {L::Low | L::Medium, R::LowRenderScale}});
    // A pair matches when its mask holds all the bits of the level, and the restrictions of the
    // matching pairs are combined. Medium is in both masks and gets both restrictions; High is
    // missing from Low | Medium and gets only HighGPULoad. Sharing one bit isn't enough, as Low |
    // High shows.
    struct Case
    {
        DevicePowerLevel level;
        GameRestrictions expected;
    } cases[] = {
        {L::Invalid, R::LowRenderScale | R::HighGPULoad}, // no bits: every pair holds them
        {L::Low, R::LowRenderScale | R::HighGPULoad},
        {L::Medium, R::LowRenderScale | R::HighGPULoad},
        {L::High, R::HighGPULoad},
        {L::Low | L::High, R::HighGPULoad}, // only Any holds both bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(marker.MatchRestrictions(c.level), c.expected) << static_cast<int>(c.level);
    // Invalid matches whatever pair there is, so with no pairs the result must be Nothing.
    EXPECT_EQ(WantedPerformanceMarker(*_configurator, {}).MatchRestrictions(L::Invalid), R::Nothing);
}

TEST_F(RuntimePerformanceConfiguratorTest, MarkersApplyStrictlyAboveTheHeightAndBelowFourStars)
{
    // The pair lists can stay empty, because suitability depends on the camera height or the star
    // count and not on the pairs.
    const HeightPerformanceMarker height(*_configurator, {});
    const WantedPerformanceMarker wanted(*_configurator, {});
    for (auto [y, suitable] : {std::pair{9.0f, false}, {10.0f, false}, {10.01f, true}, {40.0f, true}})
    {
        _camera->SetPosition({3.0f, y, -2.0f});
        EXPECT_EQ(height.IsSuitable(), suitable) << "camera at " << y;
    }
    for (auto [stars, suitable] : {std::pair{0, true}, {3, true}, {4, false}, {5, false}})
    {
        _configurator->SetWantedLevel(stars);
        EXPECT_EQ(wanted.IsSuitable(), suitable) << stars << " stars";
    }
    // The camera was last at 40, which was suitable, so false here shows that a missing camera
    // turns the marker off and no earlier height is remembered.
    _configurator->SetCameraTransform(nullptr);
    EXPECT_FALSE(height.IsSuitable());
}

TEST_F(RuntimePerformanceConfiguratorTest, DeviceIsRatedByItsProcessorCount)
{
    EXPECT_EQ(RuntimePerformanceConfigurator::LevelForProcessorCount(0), L::Invalid);
    EXPECT_EQ(RuntimePerformanceConfigurator::LevelForProcessorCount(2), L::Low);
    // Four processors are still Medium and five are the first count tested as High, which fixes
    // the upper border.
    EXPECT_EQ(RuntimePerformanceConfigurator::LevelForProcessorCount(4), L::Medium);
    EXPECT_EQ(RuntimePerformanceConfigurator::LevelForProcessorCount(5), L::High);
}

TEST_F(RuntimePerformanceConfiguratorTest, RestrictionsChangeThePipelineAndLiftingRestoresIt)
{
    Engine::RenderPipeline pipeline;
    pipeline.RenderScale = 1.0f;
    pipeline.Shadows.Distance = 50.0f;
    pipeline.Shadows.MapSize = 1024;

    // The load restriction halves the shadow settings, 50 to 25 and 1024 to 512, while the scale
    // restriction lowers the render scale.
    _configurator->ApplyRestrictions(R::LowRenderScale | R::HighGPULoad, pipeline);
    EXPECT_FLOAT_EQ(pipeline.RenderScale, 0.8f); // minimalRenderScale, never lower
    EXPECT_FLOAT_EQ(pipeline.Shadows.Distance, 25.0f);
    EXPECT_EQ(pipeline.Shadows.MapSize, 512);
    EXPECT_EQ(_configurator->AppliedRestrictions(), R::LowRenderScale | R::HighGPULoad);

    // The argument is the whole set wanted now, not an addition to the last one, so leaving out
    // LowRenderScale brings the scale back. The distance stays at 25 and doesn't drop to 12.5:
    // applying the same restriction again must not halve it twice.
    _configurator->ApplyRestrictions(R::HighGPULoad, pipeline);
    EXPECT_FLOAT_EQ(pipeline.RenderScale, 1.0f);
    EXPECT_FLOAT_EQ(pipeline.Shadows.Distance, 25.0f);

    // The values from before the first restriction have to survive the calls in between for 50 and
    // 1024 to return here.
    _configurator->ApplyRestrictions(R::Nothing, pipeline);
    EXPECT_FLOAT_EQ(pipeline.RenderScale, 1.0f);
    EXPECT_FLOAT_EQ(pipeline.Shadows.Distance, 50.0f);
    EXPECT_EQ(pipeline.Shadows.MapSize, 1024);
}

// Follows the whole decision: the markers that are suitable at the moment each match their pairs
// against the device level, and the results are combined.
TEST_F(RuntimePerformanceConfiguratorTest, SuitableMarkersDecideAtTheDeviceLevel)
{
    _configurator->SetDeviceLevel(L::Low);
    // The configurator takes ownership of the marker, which in turn is built with a reference to
    // that configurator.
    _configurator->AddMarker(std::make_unique<HeightPerformanceMarker>(
        *_configurator, std::vector<RestrictionPair>{{L::Low | L::Medium, R::LowRenderScale}}));
    _configurator->AddMarker(std::make_unique<WantedPerformanceMarker>(
        *_configurator, std::vector<RestrictionPair>{{L::Low, R::HighGPULoad}}));
    // Height 2 is not above 10 and five stars are not below four, so neither marker has a say.
    _camera->SetPosition({0, 2, 0});
    _configurator->SetWantedLevel(5);
    EXPECT_EQ(_configurator->WantedRestrictions(), R::Nothing);
    _camera->SetPosition({0, 30, 0});
    EXPECT_EQ(_configurator->WantedRestrictions(), R::LowRenderScale);
    // Now both markers are suitable, and the result is the union of their restrictions.
    _configurator->SetWantedLevel(1);
    EXPECT_EQ(_configurator->WantedRestrictions(), R::LowRenderScale | R::HighGPULoad);
    // Both markers stay suitable, but neither mask holds High, so they contribute nothing.
    _configurator->SetDeviceLevel(L::High);
    EXPECT_EQ(_configurator->WantedRestrictions(), R::Nothing);
}
