// Culling groups on a moving main camera, evaluated by the engine group after the late pass (no GPU).
#include "GameSystems/CullingGroupSystem/CullingGroupSystem.h"
#include "GameSystems/CullingGroupSystem/CullingGroupElement.h"
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/MonoInstaller.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Engine::Vector3;

namespace
{

// Keeps one camera, the latest system and a running log of state reports for the tests.
// MakeElement hands over whatever System holds, so a test calls MakeSystem first or sets System
// itself.
class CullingGroupSystemTest : public TestSupport::RuntimeFixture
{
protected:
    // The camera starts unrotated at the origin. In these tests that means it looks along +z: an
    // element at z = 20 is seen and one at z = -20 is not.
    void SetUp() override { Camera = &MakeCamera({0, 0, 0}); }

    // Tag, position and aspect are all set before the batch closes. A test can call this again for
    // a second main camera; the Camera field keeps pointing at the first.
    Engine::Camera& MakeCamera(const Vector3& position)
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("Camera");
        go.SetTag("MainCamera");
        go.GetTransform().SetPosition(position);
        auto* camera = go.AddComponent<Engine::Camera>();
        camera->SetAspect(1.0f);
        Runtime.Behaviours().EndBatch({&go});
        return *camera;
    }

    // A system as a template would make it, not yet initialised.
    CullingGroupSystem& MakeSystem(int maxCount = 500, std::vector<float> bounds = {10, 30})
    {
        // The value of "objects" is a list holding one list of pairs, which the JSON library turns
        // into an array with a single object. Dropping a pair of braces would change that shape.
        // "components" is built the same way.
        nlohmann::json document = {
            {"objects",
             {{{"id", 1},
               {"name", "CullingGroupSystem"},
               {"components",
                {{{"type", "CullingGroupSystem"}, {"_maxCount", maxCount}, {"_distanceBounds", bounds}}}}}}}};
        Runtime.Behaviours().BeginBatch();
        auto roots =
            Engine::SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        System = roots.front()->GetComponent<CullingGroupSystem>();
        return *System;
    }

    // Construct and the subscription both come before EndBatch, because an enabled element
    // registers itself while this method runs: the capacity test reads Count() straight
    // afterwards, without a frame in between.
    CullingGroupElement& MakeElement(const Vector3& position, float radius = 1.0f)
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("Element");
        go.GetTransform().SetPosition(position);
        auto* element = go.AddComponent<CullingGroupElement>();
        element->SetRadius(radius);
        element->Construct(System);
        // The element pointer is stored beside the event because an index alone would not identify
        // the element: indices change when another element is removed.
        element->OnCullingStateChanged.Subscribe([this, element](const Engine::CullingGroupEvent& e)
                                                 { Reports.emplace_back(element, e); });
        Runtime.Behaviours().EndBatch({&go});
        return *element;
    }

    Engine::Camera* Camera = nullptr;
    CullingGroupSystem* System = nullptr;
    // Grows in the order the reports arrive and is not emptied between frames. A test that counts
    // the reports of one step clears it first.
    std::vector<std::pair<CullingGroupElement*, Engine::CullingGroupEvent>> Reports;
};

// The steps form a chain: each differs from the one before in visibility, band or both, so each
// must give exactly one report. Reordering them or dropping one can leave a step with no change
// and break the count.
TEST_F(CullingGroupSystemTest, MovingCameraReportsBandAndVisibilityChanges)
{
    MakeSystem().Initialize();
    CullingGroupElement& element = MakeElement({0, 0, 50});
    struct Step
    {
        const char* What;
        Vector3 Position;
        float Yaw;
        bool Visible;
        int Band;
    };
    // With bounds 10 and 30 the element at z = 50 is 50, 20, 5, 5, 25 and 25 units from the
    // camera, giving bands 2, 1, 0, 0, 1 and 1. Turning away at z = 45 changes only the
    // visibility, and backing off to z = 25 changes only the band.
    const Step steps[] = {
        {"far ahead: beyond the last bound", {0, 0, 0}, 0, true, 2},
        {"closer", {0, 0, 30}, 0, true, 1},
        {"close", {0, 0, 45}, 0, true, 0},
        {"turned away", {0, 0, 45}, 180, false, 0},
        {"backed off while turned away", {0, 0, 25}, 180, false, 1},
        {"turned back", {0, 0, 25}, 0, true, 1},
    };
    for (const Step& step : steps)
    {
        Reports.clear();
        Camera->GetTransform().SetPosition(step.Position);
        Camera->GetTransform().SetEulerAngles({0, step.Yaw, 0});
        Frame();
        // Asserted rather than expected, since the next line reads the first report.
        ASSERT_EQ(Reports.size(), 1u) << step.What;
        const Engine::CullingGroupEvent& e = Reports[0].second;
        EXPECT_EQ(e.isVisible, step.Visible) << step.What;
        EXPECT_EQ(e.currentDistance, step.Band) << step.What;
        EXPECT_EQ(element.IsVisible(), step.Visible) << step.What;
        EXPECT_EQ(element.LODDistance(), step.Band) << step.What;
        // A second frame with the camera at rest must add nothing, so the count stays at the one
        // report from the move.
        Frame();
        EXPECT_EQ(Reports.size(), 1u) << step.What << ": nothing changed, nothing reported";
    }
}

TEST_F(CullingGroupSystemTest, SpheresFollowTheirElementsInTheLatePass)
{
    MakeSystem().Initialize();
    CullingGroupElement& element = MakeElement({0, 0, 20}, 2.0f);
    Frame();
    ASSERT_TRUE(element.IsVisible());
    element.GetTransform().SetPosition({0, 0, -20}); // behind the camera
    Frame();
    EXPECT_FALSE(element.IsVisible());
    EXPECT_TRUE(element.HasBecomeInvisible());
    // Slot 0 belongs to the only registered element. The sphere has taken the new z from the
    // transform and still has the radius given at creation.
    EXPECT_EQ(System->BoundingSpheres()[0].position.z, -20.0f);
    EXPECT_EQ(System->BoundingSpheres()[0].radius, 2.0f);
}

// The slots start as a, b, c. Taking b out of slot 1 moves c there from slot 2, and the element
// list, the transforms, the spheres and c's own index must all agree on it. The radii 1, 2 and 3
// differ so that the sphere shows whose it is.
TEST_F(CullingGroupSystemTest, RemovingFromTheMiddleMovesTheLastElementIntoItsSlot)
{
    MakeSystem().Initialize();
    CullingGroupElement& a = MakeElement({-1, 0, 20}, 1.0f);
    CullingGroupElement& b = MakeElement({0, 0, 20}, 2.0f);
    CullingGroupElement& c = MakeElement({1, 0, 20}, 3.0f);
    Frame();
    // Disabling unregisters at once; the count is checked without running a frame.
    b.SetEnabled(false);
    ASSERT_EQ(System->Count(), 2);
    EXPECT_EQ(System->Elements()[1], &c);
    EXPECT_EQ(c.ElementIndex(), 1);
    EXPECT_EQ(System->Transforms()[1], &c.GetTransform());
    EXPECT_EQ(System->BoundingSpheres()[1].radius, 3.0f);

    // c's next report comes under its new index and from its own previous state.
    Reports.clear();
    c.GetTransform().SetPosition({0, 0, -20});
    Frame();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].first, &c);
    EXPECT_EQ(Reports[0].second.index, 1);
    EXPECT_TRUE(Reports[0].second.wasVisible);
    EXPECT_FALSE(c.IsVisible());
    EXPECT_TRUE(a.IsVisible());
}

// Initialize does not go back for elements that were enabled earlier. Such an element joins only
// when it is disabled and enabled again after the system is ready.
TEST_F(CullingGroupSystemTest, ElementEnabledBeforeInitializeStaysOutUntilEnabledAgain)
{
    CullingGroupSystem& system = MakeSystem();
    CullingGroupElement& early = MakeElement({0, 0, 20});
    system.Initialize();
    Frame();
    EXPECT_EQ(system.Count(), 0);
    EXPECT_TRUE(Reports.empty());

    early.SetEnabled(false); // unregistering what is not registered changes nothing
    EXPECT_EQ(system.Count(), 0);
    early.SetEnabled(true);
    EXPECT_EQ(system.Count(), 1);
    Frame();
    // The element goes from its unseen starting state to visible, which makes one report.
    EXPECT_EQ(Reports.size(), 1u);
}

// Listeners run before the element stores its new state. A handler that needs the new values must
// take them from the event, while the element's own getters still give the previous ones.
TEST_F(CullingGroupSystemTest, SubscribersSeeTheOldStateDuringTheReport)
{
    MakeSystem().Initialize();
    CullingGroupElement& element = MakeElement({0, 0, 50});
    std::vector<std::pair<bool, int>> seen;
    element.OnCullingStateChanged.Subscribe([&](const Engine::CullingGroupEvent&)
                                            { seen.emplace_back(element.IsVisible(), element.LODDistance()); });
    Frame();
    ASSERT_EQ(seen.size(), 1u);
    // A new element starts as not visible in band 0. At 50 units it ends up visible in band 2, but
    // only after the handlers have run.
    EXPECT_EQ(seen[0], std::make_pair(false, 0));
    EXPECT_TRUE(element.IsVisible());
    EXPECT_EQ(element.LODDistance(), 2);
}

TEST_F(CullingGroupSystemTest, RegisteringPastTheCapacityIsRefused)
{
    MakeSystem(2).Initialize();
    // The capture starts before the elements are made because the refusal is logged while the
    // third one registers.
    Engine::LogCapture log;
    MakeElement({0, 0, 20});
    MakeElement({0, 0, 21});
    CullingGroupElement& third = MakeElement({0, 0, 22});
    EXPECT_EQ(System->Count(), 2);
    EXPECT_FALSE(third.AddedToList());
    EXPECT_TRUE(log.Contains("[CullingGroupSystem] All 2 slots are taken"));
    Frame();
    // All three positions are ahead of the camera, so the missing third report comes from the
    // refusal and not from culling.
    EXPECT_EQ(Reports.size(), 2u);
}

TEST_F(CullingGroupSystemTest, CapacityAboveTheLimitIsLoggedAndTheLimitIsUsed)
{
    Engine::LogCapture log;
    // Two billion still fits in a 32-bit int, so the value reaches the system intact and is cut
    // down there to 65536.
    MakeSystem(2000000000).Initialize();
    EXPECT_TRUE(System->IsInitialized());
    EXPECT_EQ(System->MaxCount(), CullingGroupSystem::MaxCountLimit);
    // The sphere array has its full size right after Initialize, before any element exists. Use
    // Count(), not the array size, to know how many entries are in use.
    EXPECT_EQ(System->BoundingSpheres().size(), static_cast<size_t>(CullingGroupSystem::MaxCountLimit));
    EXPECT_TRUE(log.Contains("[CullingGroupSystem] _maxCount 2000000000 is above the limit of 65536; 65536 slots"));
    MakeElement({0, 0, 20});
    EXPECT_EQ(System->Count(), 1);
}

TEST_F(CullingGroupSystemTest, FollowsANewMainCamera)
{
    MakeSystem().Initialize();
    CullingGroupElement& element = MakeElement({0, 0, 20});
    Frame();
    ASSERT_TRUE(element.IsVisible());
    // The first camera is switched off before the second is made, so only one active camera
    // carries the MainCamera tag. Nothing tells the system about the swap; it finds the new camera
    // during the next frame.
    Camera->GetGameObject().SetActive(false);
    Engine::Camera& other = MakeCamera({0, 0, 40}); // looks away from the element
    Frame();
    EXPECT_EQ(System->Group()->TargetCamera(), &other);
    EXPECT_FALSE(element.IsVisible());
}

// Bindings are installed before the eager ones are resolved, and the batch stays open until both
// are done. The test makes no RunInitialize call, yet the system is ready once the batch closes.
TEST_F(CullingGroupSystemTest, InstallerMakesInitialisesAndDisposesTheSystem)
{
    Engine::DiContainer container(Runtime);
    Runtime.Behaviours().BeginBatch();
    Engine::GameObject& go = PersistentScene().CreateGameObject("Installers");
    nlohmann::json document = {
        {"objects",
         {{{"id", 1},
           {"name", "Installers"},
           {"components",
            {{{"type", "CullingGroupSystemInstaller"}, {"_cullingGroupSystem", "templates/CullingGroupSystem"}}}}}}}};
    auto roots = Engine::SceneSerializer::Instantiate(document, "test.json", PersistentScene(), &go.GetTransform(),
                                                      Runtime.Assets());
    auto* installer = roots.front()->GetComponent<Engine::MonoInstaller>();
    ASSERT_NE(installer, nullptr);
    installer->InstallBindings(container);
    container.ResolveEagerBindings();
    Runtime.Behaviours().EndBatch({&go});

    CullingGroupSystem& system = container.Resolve<CullingGroupSystem>();
    EXPECT_TRUE(system.IsInitialized());
    // The JSON above gives no capacity or bounds, so these values come with the template that the
    // installer names.
    EXPECT_EQ(system.MaxCount(), 500);
    EXPECT_EQ(system.DistanceBounds(), (std::vector<float>{20, 60, 150}));
    // MakeSystem was not used here, so the field is filled by hand for MakeElement to pass on.
    System = &system;
    MakeElement({0, 0, 30});
    Frame();
    EXPECT_EQ(Reports.size(), 1u);
    container.RunDispose();
    EXPECT_FALSE(system.IsInitialized());
}

} // namespace
