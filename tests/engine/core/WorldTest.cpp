// The world a scene holds is its own runtime's parts: time, loaded scenes and layer changes.

#include "engine/core/World.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "support/RuntimeFixture.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using TestSupport::RuntimeFixture;

namespace
{

// The field starts at -1, a value game time does not reach in these tests, so an Update that never
// ran can't pass for one that read time zero.
class TimeReader : public Behaviour
{
public:
    void Update() override { SeenGameTime = GetWorld().GetTime().GameTime(); }
    float SeenGameTime = -1.0f;
};

class WorldTest : public RuntimeFixture
{
protected:
    const nlohmann::json EmptyScene = nlohmann::json::parse(R"({"objects": []})");
};

TEST_F(WorldTest, SceneWorldIsItsRuntimesAndReadsItsTime)
{
    // The second runtime gets its own data folder and manual clock, so both can live in one
    // process and a mix-up between them shows as a wrong address or a wrong time.
    TestSupport::TempDataFolder otherFolder;
    ManualClock otherClock;
    Engine::Runtime other(TestSupport::TestRuntimeOptions(otherFolder), &otherClock);

    World& world = PersistentScene().GetWorld();
    EXPECT_EQ(&world, &Runtime.GetWorld());
    EXPECT_EQ(&world.GetRuntime(), &Runtime);
    EXPECT_EQ(&world.GetTime(), &Runtime.GetTime());
    EXPECT_EQ(&other.Scenes().PersistentScene().GetWorld().GetTime(), &other.GetTime());

    auto* reader = PersistentScene().CreateGameObject("Reader").AddComponent<TimeReader>();
    EXPECT_EQ(&reader->GetWorld(), &world);
    // The fixture's runtime goes 3 × 0.25 = 0.75 s, the other one frame of 0.1 s. The steps differ
    // so that a time shared by both would fail one of the two checks.
    Frames(3, 0.25f);
    otherClock.Advance(0.1f);
    other.Loop().RunFrame(0.1f);
    EXPECT_FLOAT_EQ(reader->SeenGameTime, 0.75f);
    EXPECT_FLOAT_EQ(other.GetTime().GameTime(), 0.1f);
}

TEST_F(WorldTest, LayerChangesCountInTheirOwnRuntimeOnly)
{
    TestSupport::TempDataFolder otherFolder;
    ManualClock otherClock;
    Engine::Runtime other(TestSupport::TestRuntimeOptions(otherFolder), &otherClock);
    GameObject& here = PersistentScene().CreateGameObject("Here");
    GameObject& there = other.Scenes().PersistentScene().CreateGameObject("There");
    // Counts are read after both objects exist and compared as differences, so it doesn't matter
    // what creating the objects adds to them.
    uint64_t hereBefore = Runtime.GetWorld().LayerChangeCount();
    uint64_t thereBefore = other.GetWorld().LayerChangeCount();

    here.SetLayer(8);
    here.SetLayer(8);  // the same layer again is no change
    here.SetLayer(40); // refused
    EXPECT_EQ(Runtime.GetWorld().LayerChangeCount(), hereBefore + 1);
    EXPECT_EQ(other.GetWorld().LayerChangeCount(), thereBefore);

    there.SetLayer(3);
    EXPECT_EQ(other.GetWorld().LayerChangeCount(), thereBefore + 1);
    EXPECT_EQ(Runtime.GetWorld().LayerChangeCount(), hereBefore + 1);
}

TEST_F(WorldTest, LoadedScenesFollowTheSceneManager)
{
    World& world = Runtime.GetWorld();
    // The persistent scene is listed first, even with no other scene loaded.
    ASSERT_EQ(world.LoadedScenes(), std::vector<Scene*>{&PersistentScene()});

    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("First", EmptyScene, &error)) << error;
    Scene* first = Runtime.Scenes().ActiveScene();
    EXPECT_EQ(world.LoadedScenes(), (std::vector<Scene*>{&PersistentScene(), first}));

    // A bad document leaves the loaded scenes as they were.
    EXPECT_FALSE(Runtime.Scenes().LoadSceneDocument("Bad", nlohmann::json::parse(R"({"objects": 3})"), &error));
    EXPECT_EQ(world.LoadedScenes(), (std::vector<Scene*>{&PersistentScene(), first}));

    // Loading a second document replaces the active scene and not the persistent one, so the list
    // stays at two entries instead of growing to three.
    ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("Second", EmptyScene, &error)) << error;
    EXPECT_EQ(world.LoadedScenes(), (std::vector<Scene*>{&PersistentScene(), Runtime.Scenes().ActiveScene()}));
    Runtime.Scenes().UnloadActive();
    EXPECT_EQ(world.LoadedScenes(), std::vector<Scene*>{&PersistentScene()});
}

TEST_F(WorldTest, TimeSinceLevelLoadStartsAtEachSceneActivation)
{
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(Runtime.GetTime().TimeSinceLevelLoad(), 1.0f);
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("Level", EmptyScene, &error)) << error;
    // The reset comes with the load itself: no frame has run since. Two frames later the value is
    // 2 × 0.25 = 0.5, while it would be 1.5 if it still counted from the start.
    EXPECT_FLOAT_EQ(Runtime.GetTime().TimeSinceLevelLoad(), 0.0f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(Runtime.GetTime().TimeSinceLevelLoad(), 0.5f);
}

TEST_F(WorldTest, DestroysRunAfterTheEndOfFrameStage)
{
    GameObject& doomed = PersistentScene().CreateGameObject("Doomed");
    Ref<GameObject> ref = &doomed;
    bool aliveAtEndOfFrame = false;
    // The step looks at the reference during the last moment of the frame. The Ref turns false
    // once its object is destroyed, so it tells whether the destroy has happened yet.
    Runtime.Loop().AddStep(FrameStage::EndOfFrame, 0, [&] { aliveAtEndOfFrame = static_cast<bool>(ref); });
    // Destroy only queues the object here; the frame that follows carries it out, after its
    // EndOfFrame steps.
    Object::Destroy(&doomed);
    Frame();
    EXPECT_TRUE(aliveAtEndOfFrame);
    EXPECT_FALSE(ref);
}

} // namespace
