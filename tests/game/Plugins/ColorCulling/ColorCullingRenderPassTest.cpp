// Colour-ID culling on the GPU (headless Mesa): the pass draws occluders and occludees into the culling
// surface and counts the slot colours left, both before the camera's draws, and the read-back reaches the
// system in a later frame.
#include "engine/render/RenderFixture.h"

#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/ColorCulling/ColorCullingOccluder.h"
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/ColorCulling/ColorCullingSystem.h"

#include "engine/core/Log.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/pipeline/RenderContext.h"
#include "engine/render/pipeline/RenderFeature.h"

#include <cmath>
#include <functional>
#include <vector>

using Engine::Vector3;

namespace
{

// Notes the frame's counters when the camera reaches a point of its frame.
class StatsProbe final : public Engine::RenderPass
{
public:
    StatsProbe(Engine::RenderPassEvent event, std::vector<Engine::FrameStats>& seen)
        : Engine::RenderPass(event, "StatsProbe"), _seen(seen)
    {
    }
    void Execute(Engine::RenderContext& context, Engine::RenderingData&) override { _seen.push_back(context.Stats()); }

private:
    std::vector<Engine::FrameStats>& _seen;
};

class StatsProbeFeature final : public Engine::RenderFeature
{
public:
    std::vector<Engine::FrameStats> BeforeOpaques;
    std::vector<Engine::FrameStats> AfterTransparents;
    void AddRenderPasses(Engine::RenderPassQueue& queue, const Engine::RenderingData&) override
    {
        queue.EnqueuePass(_before);
        queue.EnqueuePass(_after);
    }

private:
    StatsProbe _before{Engine::RenderPassEvent::BeforeRenderingOpaques, BeforeOpaques};
    StatsProbe _after{Engine::RenderPassEvent::AfterRenderingTransparents, AfterTransparents};
};

class ColorCullingRenderPassTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        Feature =
            &_renderer->Pipeline().AddFeature<ColorCullingRenderFeature>(ColorCullingSettings::FromContent(Assets()));
        ASSERT_TRUE(Feature->settings.IsComplete());
        Camera = &MakeCamera({0, 0, -10});
    }

    void MakeSystem()
    {
        _runtime->Behaviours().BeginBatch();
        Engine::GameObject& go = _scene->CreateGameObject("ColorCullingSystem");
        System = go.AddComponent<ColorCullingSystem>();
        _runtime->Behaviours().EndBatch({&go});
    }

    ColorCullingOcclude& MakeOcclude(const Vector3& position, float size = 1.0f)
    {
        _runtime->Behaviours().BeginBatch();
        Engine::GameObject& go = _scene->CreateGameObject("Occludee");
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetLocalScale(Vector3(size));
        auto* occlude = go.AddComponent<ColorCullingOcclude>();
        occlude->Construct(System);
        _runtime->Behaviours().EndBatch({&go});
        return *occlude;
    }

    // A wall the size of the view, seen by the culling only (no renderer).
    ColorCullingOccluder& MakeWall(const Vector3& position, const Vector3& size = {30, 30, 0.5f})
    {
        _runtime->Behaviours().BeginBatch();
        Engine::GameObject& go = _scene->CreateGameObject("Wall");
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetLocalScale(size);
        go.AddComponent<Engine::MeshFilter>()->SetSharedMesh(Assets().Primitive(Engine::PrimitiveType::Cube));
        auto* occluder = go.AddComponent<ColorCullingOccluder>();
        occluder->Construct(System);
        _runtime->Behaviours().EndBatch({&go});
        return *occluder;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame();
    }

    float Now() const { return _runtime->GetTime().GameTime(); }

    ColorCullingRenderFeature* Feature = nullptr;
    Engine::Camera* Camera = nullptr;
    ColorCullingSystem* System = nullptr;
};

TEST_F(ColorCullingRenderPassTest, OccludeeBehindAWallTurnsInvisibleAfterTheDelayAndVisibleWhenTheWallGoes)
{
    MakeSystem();
    ColorCullingOcclude& occlude = MakeOcclude({0, 0, 5});
    std::vector<ColorCullingEvent> events;
    std::vector<float> times;
    occlude.OnCullingStateChanged.Subscribe(
        [&](const ColorCullingEvent& e)
        {
            events.push_back(e);
            times.push_back(Now());
        });
    Frames(3);
    ASSERT_FALSE(events.empty()) << "a read-back arrives a frame after its run";
    EXPECT_TRUE(occlude.IsVisible());

    ColorCullingOccluder& wall = MakeWall({0, 0, 0});
    const float wallTime = Now();
    events.clear();
    times.clear();
    for (int i = 0; i < 60 && events.empty(); ++i)
        RunFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].hasBecomeInvisible);
    // Seen last in the run before the wall; invisible at the first update half a second after that.
    EXPECT_GE(times[0] - events[0].lastSeenTime, System->DelayToBecomeInvisible());
    EXPECT_LT(times[0] - wallTime, System->DelayToBecomeInvisible() + 4.0f / 60.0f);
    Frames(5);
    EXPECT_FALSE(occlude.IsVisible());

    wall.SetEnabled(false);
    Frames(3);
    EXPECT_TRUE(occlude.IsVisible());
    EXPECT_TRUE(occlude.HasBecomeVisible());
}

TEST_F(ColorCullingRenderPassTest, OnlyTheHiddenOccludeeIsInvisibleAndTheBackgroundMarksNoSlot)
{
    MakeSystem();
    MakeWall({-8, 0, 0}, {15, 30, 0.5f}); // covers the left half of the view
    // Slot 0 hides behind the wall: the cleared surface must not read as slot 0.
    ColorCullingOcclude& hidden = MakeOcclude({-5, 0, 5});
    ColorCullingOcclude& open = MakeOcclude({5, 0, 5});
    ColorCullingOcclude& offScreen = MakeOcclude({0, 40, 5});
    Frames(20);
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_TRUE(open.IsVisible());
    EXPECT_FALSE(offScreen.IsVisible());
    EXPECT_EQ(hidden.ElementIndex(), 0);
}

TEST_F(ColorCullingRenderPassTest, SlotsPastTheFirstByteAreCulledAndSeenByTheirOwnColour)
{
    MakeSystem();
    MakeWall({-8, 0, 0}, {15, 30, 0.5f}); // covers the left half of the view
    // A crowd of hidden occludees; slot 44 shares its low byte with slot 300, the one in the open.
    constexpr int openSlot = 300;
    std::vector<ColorCullingOcclude*> occludes;
    for (int i = 0; i < openSlot; ++i)
        occludes.push_back(&MakeOcclude({-5, 0, 5}));
    ColorCullingOcclude& inTheOpen = MakeOcclude({5, 0, 5});
    ASSERT_TRUE(inTheOpen.AddedToList());
    ASSERT_EQ(inTheOpen.ElementIndex(), openSlot);
    Frames(20);
    EXPECT_TRUE(inTheOpen.IsVisible());
    EXPECT_FALSE(occludes[openSlot & 255]->IsVisible()) << "a slot's high byte is counted too";

    ColorCullingOccluder& right = MakeWall({8, 0, 0}, {15, 30, 0.5f});
    Frames(60);
    EXPECT_FALSE(inTheOpen.IsVisible()) << "hidden, it turns invisible";

    right.SetEnabled(false);
    Frames(3);
    EXPECT_TRUE(inTheOpen.IsVisible());
}

TEST_F(ColorCullingRenderPassTest, WhatLiesOutsideTheSurfaceViewIsNotDrawnAndTheRestKeepTheirSlots)
{
    MakeSystem();
    // Half the height the surface sees at the occludees' depth (15 in front of the camera).
    const float halfHeight = 15.0f * std::tan(Camera->FieldOfView() * 1.1f * 0.5f * 3.14159265f / 180.0f);
    // Out of view both nearer (behind the camera) and farther than those in view, so that whichever
    // way the system sorts them, a slot colour left behind by the packing marks the wrong occludee.
    ColorCullingOcclude& outLeft = MakeOcclude({-60, 0, 5});
    ColorCullingOcclude& left = MakeOcclude({-3, 0, 5});
    ColorCullingOcclude& behind = MakeOcclude({0, 2, -13});
    ColorCullingOcclude& right = MakeOcclude({3, 0, 5});
    ColorCullingOcclude& behindLow = MakeOcclude({0, -1, -14});
    // Its centre lies outside the view, its lower edge half a unit inside.
    ColorCullingOcclude& edge = MakeOcclude({0, halfHeight + 1.5f, 5}, 4.0f);
    // Out of view as well: the occluder is not drawn either, and hides nothing.
    MakeWall({60, 0, 0}, {10, 10, 0.5f});
    Frames(20);
    EXPECT_TRUE(left.IsVisible());
    EXPECT_TRUE(right.IsVisible());
    EXPECT_TRUE(edge.IsVisible()) << "a box reaching into the view is drawn";
    EXPECT_FALSE(outLeft.IsVisible());
    EXPECT_FALSE(behind.IsVisible());
    EXPECT_FALSE(behindLow.IsVisible());
    auto& probe = _renderer->Pipeline().AddFeature<StatsProbeFeature>();
    for (int i = 0; i < 4 && probe.BeforeOpaques.empty(); ++i)
    {
        RunFrame();
        if (!ColorCullingSystem::WillBeExecutedThisFrame)
            probe.BeforeOpaques.clear();
    }
    ASSERT_EQ(probe.BeforeOpaques.size(), 1u);
    EXPECT_EQ(probe.BeforeOpaques[0].InstancesDrawn, 3);
    EXPECT_EQ(probe.BeforeOpaques[0].DrawCalls, 1) << "the occluder out of view is not drawn";
}

TEST_F(ColorCullingRenderPassTest, RunsDrawEveryOccludeeAsOneInstanceAndAlternateTheOffset)
{
    MakeSystem();
    for (int i = 0; i < 40; ++i)
        MakeOcclude({static_cast<float>(i % 8) - 4.0f, static_cast<float>(i / 8) - 2.0f, 5}, 0.5f);
    std::vector<int> offsets;
    std::vector<int> instances;
    for (int i = 0; i < 6; ++i)
    {
        int next = Feature->Pass()->NextOffset();
        RunFrame();
        if (ColorCullingSystem::WillBeExecutedThisFrame)
        {
            offsets.push_back(next);
            instances.push_back(_renderer->LastFrameStats().InstancesDrawn);
        }
    }
    ASSERT_GE(offsets.size(), 3u);
    EXPECT_EQ(std::vector<int>(offsets.begin(), offsets.begin() + 3), (std::vector<int>{1, 0, 1}));
    for (int drawn : instances)
        EXPECT_EQ(drawn, 40);
    EXPECT_EQ(Feature->Pass()->ManagedMatrixCount(), 128u);
    EXPECT_EQ(Feature->Pass()->ManagedColorCount(), 128u);
    int visible = 0;
    for (ColorCullingOcclude* o : System->Occludes())
        visible += o->IsVisible() ? 1 : 0;
    EXPECT_EQ(visible, 40);
}

TEST_F(ColorCullingRenderPassTest, SurfaceIsDrawnAndCountedBeforeTheCameraDraws)
{
    MakeSystem();
    MakeOcclude({0, 0, 5});
    MakePrimitive(Engine::PrimitiveType::Cube, {3, 0, 5}, Unlit(Engine::Color::Red()));
    auto& probe = _renderer->Pipeline().AddFeature<StatsProbeFeature>();
    RunFrame();
    ASSERT_TRUE(ColorCullingSystem::WillBeExecutedThisFrame);
    ASSERT_EQ(probe.BeforeOpaques.size(), 1u);
    ASSERT_EQ(probe.AfterTransparents.size(), 1u);
    // A dispatch may finish the rendering queued before it: only the surface may be queued then, so
    // the count runs before the camera draws anything and none after.
    EXPECT_EQ(probe.BeforeOpaques[0].InstancedDraws, 1);
    EXPECT_EQ(probe.BeforeOpaques[0].ComputeDispatches, 1);
    EXPECT_GT(probe.AfterTransparents[0].DrawCalls, probe.BeforeOpaques[0].DrawCalls);
    EXPECT_EQ(_renderer->LastFrameStats().ComputeDispatches, 1);
    EXPECT_FALSE(System->IsReadyForNextSync()) << "the read-back is asked for with the count";
}

TEST_F(ColorCullingRenderPassTest, OnlyGameCamerasStartRunsAndALaterCameraKeepsTheFlag)
{
    // Without a system the pass only clears the flag.
    ColorCullingSystem::WillBeExecutedThisFrame = true;
    RunFrame();
    EXPECT_FALSE(ColorCullingSystem::WillBeExecutedThisFrame);

    MakeSystem();
    MakeOcclude({0, 0, 5});
    Camera->SetCameraType(Engine::CameraType::SceneView);
    Frames(3);
    EXPECT_FALSE(ColorCullingSystem::WillBeExecutedThisFrame);
    EXPECT_TRUE(System->IsReadyForNextSync());

    // A game camera first, then a second camera drawn after it in the same frame.
    Camera->SetCameraType(Engine::CameraType::Game);
    Engine::Camera& overlay = MakeCamera({0, 0, -10});
    overlay.SetDepth(1.0f);
    overlay.SetCameraType(Engine::CameraType::Preview);
    RunFrame();
    EXPECT_TRUE(ColorCullingSystem::WillBeExecutedThisFrame);
    EXPECT_FALSE(System->IsReadyForNextSync());
    RunFrame(); // the read-back arrives, and a new run starts
    EXPECT_TRUE(ColorCullingSystem::WillBeExecutedThisFrame);
}

TEST_F(ColorCullingRenderPassTest, FailedReadBackIsLoggedAndCullingCarriesOn)
{
    MakeSystem();
    ColorCullingOcclude& occlude = MakeOcclude({0, 0, 5});
    Frames(3);
    ASSERT_TRUE(occlude.IsVisible());
    Engine::LogCapture log;
    System->VisibilityBuffer()->Release();
    int runs = 0;
    for (int i = 0; i < 6; ++i)
    {
        RunFrame();
        runs += ColorCullingSystem::WillBeExecutedThisFrame ? 1 : 0;
    }
    EXPECT_TRUE(log.Contains("[ColorCullingSystem] The visibility read-back failed"));
    EXPECT_GE(runs, 3) << "a failed read-back must not stop the runs";
    EXPECT_TRUE(occlude.IsVisible()) << "nothing is known from a failed run";
}

TEST_F(ColorCullingRenderPassTest, DestroyedSystemIgnoresItsLastReadBack)
{
    MakeSystem();
    MakeOcclude({0, 0, 5});
    RunFrame(); // a run is in flight
    ASSERT_FALSE(System->IsReadyForNextSync());
    Engine::Object::Destroy(&System->GetGameObject());
    Frames(3);
    EXPECT_EQ(ColorCullingSystem::Instance, nullptr);
    EXPECT_FALSE(ColorCullingSystem::IsAvailable);
    EXPECT_FALSE(ColorCullingSystem::WillBeExecutedThisFrame);
}

} // namespace
