// The culling state the system derives from read-back marks, driven without a GPU: marks are handed to
// ApplyVisibilityMarks as a completed read-back would hand them.
#include "Plugins/ColorCulling/ColorCullingSystem.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/ColorCulling/DistanceComparer.h"
#include "Plugins/ColorCulling/SortingUtilities.h"
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/MonoInstaller.h"
#include "engine/jobs/SortJob.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Vector3;

namespace
{

class ColorCullingSystemTest : public TestSupport::RuntimeFixture
{
protected:
    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("ColorCullingSystem");
        System = go.AddComponent<ColorCullingSystem>();
        Runtime.Behaviours().EndBatch({&go});
    }

    ColorCullingOcclude& MakeOcclude(const Vector3& position, const std::string& name = "Occludee")
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        auto* occlude = go.AddComponent<ColorCullingOcclude>();
        occlude->Construct(System);
        occlude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& e) { Events.push_back(e); });
        Runtime.Behaviours().EndBatch({&go});
        return *occlude;
    }

    // One run: the matrices are taken, then the marks come back (1 = seen) for slots 0, 1, ...
    void Run(std::vector<int> marks)
    {
        System->UpdateOccludee();
        marks.resize(ColorCullingSystem::MaxOccludees, 0);
        System->ApplyVisibilityMarks(marks);
    }

    float Now() const { return Runtime.GetTime().GameTime(); }

    ColorCullingSystem* System = nullptr;
    std::vector<ColorCullingEvent> Events;
};

TEST_F(ColorCullingSystemTest, SeenOccludeeStaysVisibleForTheDelayThenTurnsInvisible)
{
    ColorCullingOcclude& occlude = MakeOcclude({0, 0, 5});
    Frames(40, 0.25f); // game time 10.0
    ASSERT_FLOAT_EQ(Now(), 10.0f);
    Run({1});
    ASSERT_EQ(Events.size(), 1u);
    EXPECT_TRUE(Events[0].hasBecomeVisible);
    EXPECT_FLOAT_EQ(Events[0].lastSeenTime, 10.0f);

    Frame(0.25f); // 10.25: still within the delay
    Run({0});
    EXPECT_EQ(Events.size(), 1u);
    EXPECT_TRUE(occlude.IsVisible());

    Frame(0.25f); // 10.5: the delay has passed
    Run({0});
    ASSERT_EQ(Events.size(), 2u);
    EXPECT_TRUE(Events[1].hasBecomeInvisible);
    EXPECT_FALSE(Events[1].isVisible);
    EXPECT_TRUE(Events[1].wasVisible);
    EXPECT_FLOAT_EQ(Events[1].lastSeenTime, 10.0f);
    EXPECT_FALSE(occlude.IsVisible());

    // Never seen again: no further events, and a mark other than exactly 1 is not a sighting.
    Frame(0.25f);
    Run({2});
    EXPECT_EQ(Events.size(), 2u);
}

TEST_F(ColorCullingSystemTest, FirstUpdateRaisesOneEventAndBandsFollowTheBounds)
{
    System->SetDistanceBounds({10, 30, 60});
    struct Case
    {
        float Distance;
        int Band;
    };
    const Case cases[] = {{5, 0}, {20, 1}, {40, 2}, {100, 2}};
    std::vector<ColorCullingOcclude*> occludes;
    for (const Case& c : cases)
        occludes.push_back(&MakeOcclude({0, 0, c.Distance}));
    Run({});
    ASSERT_EQ(Events.size(), 4u) << "every new occludee reports once, seen or not";
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(occludes[i]->CurrentDistance(), cases[i].Band) << "distance " << cases[i].Distance;
        EXPECT_FALSE(Events[i].isFirstUpdate);
        EXPECT_FALSE(Events[i].isVisible);
        EXPECT_FALSE(Events[i].wasVisible);
        EXPECT_EQ(Events[i].previousDistance, 0);
    }
    Run({});
    EXPECT_EQ(Events.size(), 4u) << "nothing changed, nothing raised";
}

TEST_F(ColorCullingSystemTest, NoBoundsGiveBandMinusOneAndLodDistanceIsCappedAtThree)
{
    ColorCullingOcclude& near = MakeOcclude({0, 0, 1});
    Run({});
    EXPECT_EQ(near.CurrentDistance(), -1);
    EXPECT_EQ(near.LODDistance(), -1);

    System->SetDistanceBounds({1, 2, 3, 4, 5, 6, 7});
    ColorCullingOcclude& far = MakeOcclude({0, 0, 5.5f});
    Run({});
    EXPECT_EQ(far.CurrentDistance(), 5);
    EXPECT_EQ(far.LODDistance(), 3);
}

TEST_F(ColorCullingSystemTest, ListenersSeeTheOldStateDuringTheEvent)
{
    ColorCullingOcclude& occlude = MakeOcclude({0, 0, 5});
    std::vector<bool> seenInside;
    occlude.OnCullingStateChanged.Subscribe([&](const ColorCullingEvent&)
                                            { seenInside.push_back(occlude.IsVisible()); });
    Run({1});
    ASSERT_EQ(seenInside.size(), 1u);
    EXPECT_FALSE(seenInside[0]);
    EXPECT_TRUE(occlude.IsVisible());
}

TEST_F(ColorCullingSystemTest, RemovingFromTheMiddleMovesTheLastOccludeeIntoTheSlot)
{
    std::vector<ColorCullingOcclude*> occludes;
    for (int i = 0; i < 5; ++i)
        occludes.push_back(&MakeOcclude({0, 0, 5.0f + static_cast<float>(i)}, "Occludee" + std::to_string(i)));
    Run({0, 0, 0, 0, 1});
    const ColorCullingEvent movedState = System->StoredStates()[4];
    ASSERT_TRUE(movedState.isVisible);

    occludes[2]->SetEnabled(false);
    ASSERT_EQ(System->OccludeCount(), 4);
    EXPECT_EQ(occludes[4]->ElementIndex(), 2);
    EXPECT_EQ(System->Occludes()[2], occludes[4]);
    EXPECT_FLOAT_EQ(occludes[4]->Color().r, 2.0f / 255.0f);
    EXPECT_FLOAT_EQ(occludes[4]->Color().a, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(System->SlotColors()[2].x, 2.0f / 255.0f);
    const ColorCullingEvent& state = System->StoredStates()[2];
    EXPECT_EQ(state.index, 2);
    EXPECT_TRUE(state.isVisible);
    EXPECT_FLOAT_EQ(state.lastSeenTime, movedState.lastSeenTime);

    System->UpdateOccludee();
    ASSERT_EQ(System->OccludeMatrices().size(), 4u);
    std::vector<float> drawnDepths;
    for (const auto& m : System->OccludeMatrices())
        drawnDepths.push_back(m[3].z);
    EXPECT_EQ(drawnDepths, (std::vector<float>{5, 6, 8, 9})) << "the remaining occludees, nearest first";
}

TEST_F(ColorCullingSystemTest, MarkOfAPreviousOccupantIsNotHandedToTheOccludeeMovedIntoItsSlot)
{
    ColorCullingOcclude& first = MakeOcclude({0, 0, 5}, "First");
    ColorCullingOcclude& second = MakeOcclude({0, 0, 6}, "Second");
    Run({});
    Events.clear();

    System->UpdateOccludee(); // a run starts: First is drawn in slot 0, Second in slot 1
    first.SetEnabled(false);  // while it is in flight, Second moves into slot 0
    ASSERT_EQ(second.ElementIndex(), 0);
    std::vector<int> marks(ColorCullingSystem::MaxOccludees, 0);
    marks[0] = 1; // First was seen
    System->ApplyVisibilityMarks(marks);
    EXPECT_FALSE(second.IsVisible());
    EXPECT_TRUE(Events.empty());

    Run({1}); // the next run draws Second in slot 0
    EXPECT_TRUE(second.IsVisible());
}

TEST_F(ColorCullingSystemTest, OccludeesPastTheBufferAreRefusedWithAnError)
{
    Engine::LogCapture log;
    std::vector<ColorCullingOcclude*> occludes;
    for (int i = 0; i <= ColorCullingSystem::MaxOccludees; ++i)
        occludes.push_back(&MakeOcclude({0, 0, 5}));
    EXPECT_EQ(System->OccludeCount(), ColorCullingSystem::MaxOccludees);
    EXPECT_FALSE(occludes.back()->AddedToList());
    EXPECT_TRUE(log.Contains("[ColorCullingSystem] All " + std::to_string(ColorCullingSystem::MaxOccludees) +
                             " occludee slots are taken"));
    // Every registered slot has its own colour: the low byte in red, the high byte in green.
    constexpr int last = ColorCullingSystem::MaxOccludees - 1;
    EXPECT_FLOAT_EQ(occludes[last]->Color().r, static_cast<float>(last & 255) / 255.0f);
    EXPECT_FLOAT_EQ(occludes[last]->Color().g, static_cast<float>(last >> 8) / 255.0f);

    // A slot freed makes room again.
    occludes[3]->SetEnabled(false);
    occludes.back()->SetEnabled(false);
    occludes.back()->SetEnabled(true);
    EXPECT_TRUE(occludes.back()->AddedToList());
    EXPECT_EQ(occludes.back()->ElementIndex(), last);
}

TEST_F(ColorCullingSystemTest, AfterDisposeRegistrationsAndMarksAreIgnored)
{
    ColorCullingOcclude& occlude = MakeOcclude({0, 0, 5});
    System->Dispose();
    EXPECT_EQ(ColorCullingSystem::Instance, nullptr);
    EXPECT_FALSE(ColorCullingSystem::IsAvailable);
    ColorCullingOcclude& late = MakeOcclude({0, 0, 6});
    EXPECT_FALSE(late.AddedToList());
    occlude.SetEnabled(false);
    System->ApplyVisibilityMarks(std::vector<int>(128, 1));
    EXPECT_TRUE(Events.empty());
}

TEST_F(ColorCullingSystemTest, HeapSortOrdersNearestFirstAndMergeKeepsPairsAndFirstRunOnTies)
{
    std::vector<Engine::Matrix4x4> matrices;
    std::vector<Engine::Vector4> colors;
    const float depths[] = {7, 2, 9, 2, 5, 0, 11, 3};
    for (float d : depths)
    {
        matrices.push_back(Engine::TRS({0, 0, d}, Engine::Quaternion(1, 0, 0, 0), Engine::Vector3(1)));
        colors.emplace_back(d, 0, 0, 1);
    }
    std::vector<Engine::Matrix4x4> sorted(matrices.size());
    std::vector<Engine::Vector4> sortedColors(colors.size());
    SortingUtilities::SortByCameraDistance(matrices, sorted, colors, sortedColors, {0, 0, 0});
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        EXPECT_FLOAT_EQ(sortedColors[i].x, sorted[i][3].z) << "colours move with their matrices";
        if (i > 0)
        {
            EXPECT_LE(sorted[i - 1][3].z, sorted[i][3].z);
        }
    }

    // Two sorted halves with one key in both: the first half's entry comes first.
    // Depths: first half 2, 9; second half 0, 2, 3.
    std::vector<Engine::Matrix4x4> halves = {matrices[1], matrices[2], matrices[5], matrices[3], matrices[7]};
    std::vector<int> tags = {0, 1, 2, 3, 4};
    std::vector<Engine::Matrix4x4> merged(halves.size());
    std::vector<int> mergedTags(tags.size());
    Engine::MergeSortJob<Engine::Matrix4x4, int, DistanceComparer>{halves, tags, merged, mergedTags, DistanceComparer{}}
        .Execute();
    EXPECT_EQ(mergedTags, (std::vector<int>{2, 0, 3, 4, 1}));
}

TEST_F(ColorCullingSystemTest, InstallerMakesTheSystemFromItsTemplateAndTheContextDisposesIt)
{
    Engine::Object::Destroy(&System->GetGameObject());
    Frame();
    ASSERT_EQ(ColorCullingSystem::Instance, nullptr);

    Engine::DiContainer container(Runtime);
    nlohmann::json document = {
        {"objects",
         {{{"id", 1},
           {"name", "Installers"},
           {"components",
            {{{"type", "ColorCullingSystemInstaller"}, {"colorCullingSystem", "templates/ColorCullingSystem"}}}}}}}};
    Runtime.Behaviours().BeginBatch();
    auto roots =
        Engine::SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
    roots.front()->GetComponent<Engine::MonoInstaller>()->InstallBindings(container);
    container.ResolveEagerBindings();
    Runtime.Behaviours().EndBatch(roots);

    ColorCullingSystem& made = container.Resolve<ColorCullingSystem>();
    EXPECT_EQ(ColorCullingSystem::Instance, &made);
    EXPECT_EQ(made.GetTransform().GetParent(), &roots.front()->GetTransform());
    EXPECT_FLOAT_EQ(made.DelayToBecomeInvisible(), 0.5f);
    EXPECT_EQ(&container.Resolve<Engine::IDisposable>(), static_cast<Engine::IDisposable*>(&made));
    container.RunDispose();
    EXPECT_TRUE(made.IsDisposed());
    EXPECT_FALSE(ColorCullingSystem::IsAvailable);
}

} // namespace
