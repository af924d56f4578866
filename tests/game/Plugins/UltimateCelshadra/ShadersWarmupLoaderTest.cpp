/*
 * Drives the shader warm-up frame by frame and checks what it shows, logs and stores. Make builds
 * a camera and a loader in the persistent scene from a JSON document, and RunToEnd wraps the
 * warm-up in a routine whose flag tells the test when it has finished. One test follows a full run
 * and then a second start, which the version stored by the first cuts short. The other feeds
 * settings that cannot work and expects no version to be stored. Preferences live on within a
 * test, so the order of its runs matters.
 */
#include "support/RuntimeFixture.h"

#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/ShadersWarmupLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/storage/PreferenceStore.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using UltimateCelshadra::ShadersCollector::ShadersWarmupLoader;

namespace
{
// The flag turns true only in the step in which the awaited warm-up returns. Both references are
// used after the routine has been suspended, so loader and flag must live until it ends.
Routine RunToEnd(ShadersWarmupLoader& loader, bool& done)
{
    Routine warmUp = loader.WarmupProgressively();
    co_await warmUp;
    done = true;
}

class ShadersWarmupLoaderTest : public TestSupport::RuntimeFixture
{
protected:
    // Runs before Container and the base fixture are torn down, so the objects Make put into the
    // persistent scene are destroyed while both still exist.
    ~ShadersWarmupLoaderTest() override { PersistentScene().DestroyAll(); }

    // A camera at (0, 2, 0) looking along +x, and a loader over the game's warm-up database (two templates).
    ShadersWarmupLoader& Make(const nlohmann::json& settings = nlohmann::json::object())
    {
        nlohmann::json loader = {{"type", "ShadersWarmupLoader"},
                                 {"shadersVersion", 3},
                                 {"renderCamera", {{"ref", 1}, {"component", "Camera"}}},
                                 {"database", "shaders/ShadersLayoutDatabase"}};
        // Replaces whole top-level keys rather than merging into them: {"renderCamera": null}
        // removes the camera reference altogether, while keys left out keep the values above.
        loader.update(settings);
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", "WarmupCamera"},
                                      {"transform", {{"position", {0, 2, 0}}, {"rotation", {0, 90, 0}}}},
                                      {"components", {{{"type", "Camera"}}}}},
                                     {{"id", 2}, {"name", "Loader"}, {"components", {loader}}}}}};
        // The batch stays open until Construct has run, so the loader has its container before
        // EndBatch receives the new roots.
        Runtime.Behaviours().BeginBatch();
        // The roots follow the order of the document's objects, so index 0 is the camera and index
        // 1 the loader. CameraTransform and the tests rely on that.
        Roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        ShadersWarmupLoader* made = Roots[1]->GetComponent<ShadersWarmupLoader>();
        made->Construct(Container);
        Runtime.Behaviours().EndBatch(Roots);
        return *made;
    }
    Transform& CameraTransform() { return Roots[0]->GetTransform(); }

    DiContainer Container{Runtime};
    std::vector<GameObject*> Roots;
};
} // namespace

TEST_F(ShadersWarmupLoaderTest, ShowsEachTemplateForOneFrameBeforeTheCameraThenStoresTheVersion)
{
    ShadersWarmupLoader& loader = Make();
    LogCapture log;
    bool done = false;
    // The first step runs inside StartRoutine: the starting message is expected below without a
    // frame in between.
    Roots[1]->GetComponent<ShadersWarmupLoader>()->StartRoutine(RunToEnd(loader, done));
    EXPECT_TRUE(log.Contains("[ShadersWarmupLoader] Starting shader warmup"));
    EXPECT_EQ(CameraTransform().ChildCount(), 0) << "the templates wait a frame";

    std::vector<std::string> shown;
    // The start's frame, one frame per template, and one more to finish: the (2 + 2)-th frame.
    for (int frame = 0; frame < 2; ++frame)
    {
        Frame();
        EXPECT_FALSE(done);
        ASSERT_LE(CameraTransform().ChildCount(), 1) << "one template at a time";
        // An empty frame is not an error here, but the name list below still catches it: two
        // frames with at most one child each give two names only if both showed a template.
        if (CameraTransform().ChildCount() == 1)
        {
            Transform& instance = *CameraTransform().GetChild(0);
            shown.push_back(instance.GetGameObject().GetName());
            // 10 m along the camera's view, turned -90 degrees about the vertical.
            EXPECT_LT(Magnitude(instance.GetPosition() - Vector3(10, 2, 0)), 1e-4f);
            EXPECT_NEAR(Angle(instance.GetRotation(), Euler(0, -90, 0)), 0.0f, 0.05f);
        }
    }
    // The third frame shows nothing new. It removes the second instance and lets the routine
    // return.
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(shown, (std::vector<std::string>{"WarmupOpaqueSet", "WarmupBlendedSet"}));
    EXPECT_EQ(CameraTransform().ChildCount(), 0) << "each instance is destroyed after its frame";
    EXPECT_TRUE(log.Contains("[ShadersWarmupLoader] Pipeline warmup completed in"));
    // The 3 is the shadersVersion from Make; the fallback of -1 makes a missing key fail.
    EXPECT_EQ(Runtime.Preferences().GetInt(ShadersWarmupLoader::WarmVersionKey, -1), 3);

    // The next launch with the same version skips the whole warm-up in its first step.
    log.Clear();
    bool again = false;
    loader.StartRoutine(RunToEnd(loader, again));
    EXPECT_TRUE(again);
    EXPECT_TRUE(log.Contains("[ShadersWarmupLoader] Shaders already warmed up"));
    // One more frame shows that the early return left nothing behind that would still bring up a
    // template.
    Frame();
    EXPECT_EQ(CameraTransform().ChildCount(), 0);
}

TEST_F(ShadersWarmupLoaderTest, WithoutACameraOrWithADatabaseThatDoesNotLoadNothingIsStored)
{
    struct Case
    {
        const char* Name;
        nlohmann::json Settings;
        const char* Logged;
    };
    // The first two cases replace a reference with null and share one message. The third names an
    // asset of another kind, so its error comes from reading it.
    const Case cases[] = {
        {"no camera", {{"renderCamera", nullptr}}, "needs a render camera"},
        {"no database", {{"database", nullptr}}, "needs a render camera"},
        {"not a database", {{"database", "shaders/Lit"}}, "unknown field"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ShadersWarmupLoader& loader = Make(c.Settings);
        // Capturing starts after Make, so the expected message must come from running the warm-up
        // and not from building the loader.
        LogCapture log;
        bool done = false;
        loader.StartRoutine(RunToEnd(loader, done));
        Frames(2);
        EXPECT_TRUE(done);
        EXPECT_TRUE(log.Contains(c.Logged));
        EXPECT_FALSE(Runtime.Preferences().HasKey(ShadersWarmupLoader::WarmVersionKey));
        // Each case makes its own camera and loader, so the previous pair goes first.
        PersistentScene().DestroyAll();
        Frame();
    }
}
