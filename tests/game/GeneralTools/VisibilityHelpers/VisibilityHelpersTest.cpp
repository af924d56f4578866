// The small visibility and activity toggles: colour-culled component lists, renderer groups by area presence,
// level-of-detail renderer swaps, speed-scaled areas, sleep thresholds and animator culling.
#include "engine/physics/PhysicsFixture.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/VisibilityHelpers/AnimatorCullModeSetter.h"
#include "GeneralTools/VisibilityHelpers/ObjectActivityLODs.h"
#include "GeneralTools/VisibilityHelpers/OverrideSleepThreshold.h"
#include "GeneralTools/VisibilityHelpers/RenderingGroupController.h"
#include "GeneralTools/VisibilityHelpers/VelocityBasedAreaChanger.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/ColorCulling/SimpleColorCullingActivityController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>

using Engine::Vector3;

namespace
{

// Counts how often it is switched on and off.
class ToggleProbe : public Engine::Behaviour
{
public:
    // These counters reveal extra switching that the final enabled state would hide.
    int Enables = 0;
    int Disables = 0;
    void OnEnable() override { ++Enables; }
    void OnDisable() override { ++Disables; }
};

class VisibilityHelpersTest : public TestSupport::RuntimeFixture
{
protected:
    template <typename T> T& Add(const std::string& name)
    {
        // The object gets its component inside a batch, which is closed with that object as its
        // root before the reference is returned. BeginBatch and EndBatch must stay paired.
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject(name);
        T* component = go.AddComponent<T>();
        Runtime.Behaviours().EndBatch({&go});
        return *component;
    }

    // Components made from scene data, so their references are set as a level would set them.
    Engine::GameObject& FromData(nlohmann::json objects)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate({{"objects", std::move(objects)}}, "test.json",
                                                          PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        // Only the first root is returned, so the data must hold at least one object, and further
        // objects are best nested as its children.
        return *roots.front();
    }

    static ColorCullingEvent Culling(bool visible, int band)
    {
        // The band goes into currentDistance; despite that name the tests pass a band index, not a
        // length.
        ColorCullingEvent e;
        e.isVisible = visible;
        e.currentDistance = band;
        return e;
    }
};

TEST_F(VisibilityHelpersTest, ColourCulledListSwitchesOnlyWhenTheOutcomeChanges)
{
    // The null entry in scriptsToToggle checks that an empty slot in the list does no harm to the
    // entries beside it.
    Engine::GameObject& root =
        FromData({{{"id", 1},
                   {"name", "Prop"},
                   {"components",
                    {{{"type", "ColorCullingOcclude"}},
                     {{"type", "MeshRenderer"}},
                     {{"type", "SimpleColorCullingActivityController"},
                      {"colorCullingOcclude", {{"ref", 1}, {"component", "ColorCullingOcclude"}}},
                      {"scriptsToToggle", {{{"ref", 1}, {"component", "MeshRenderer"}}, nullptr}},
                      {"minimumDistance", 0}}}}}});
    auto* occlude = root.GetComponent<ColorCullingOcclude>();
    auto* renderer = root.GetComponent<Engine::MeshRenderer>();
    auto* controller = root.GetComponent<SimpleColorCullingActivityController>();
    ToggleProbe& probe = *root.AddComponent<ToggleProbe>();
    // The probe is not in the scene data, so this also covers entries added at run time.
    controller->AddScriptToToggle(&probe);
    ASSERT_TRUE(controller->WasActive());

    struct Step
    {
        const char* What;
        bool Visible;
        int Band;
        bool Active;
        // A running total since the start of the test, not the number of switches in this step.
        int Disables;
    };
    // The list is active when the object is visible or its band is not above minimumDistance,
    // which is 0 here. Hidden in band 0 thus stays on, and hidden in band 1 goes off. Moving on to
    // band 2 changes nothing, so the total stays at 1.
    const Step steps[] = {
        {"hidden but in band 0", false, 0, true, 0},   {"hidden in band 1", false, 1, false, 1},
        {"still hidden, farther", false, 2, false, 1}, {"visible far away", true, 2, true, 1},
        {"visible again", true, 1, true, 1},
    };
    for (const Step& step : steps)
    {
        occlude->OnStateChange(Culling(step.Visible, step.Band));
        EXPECT_EQ(renderer->IsEnabled(), step.Active) << step.What;
        EXPECT_EQ(probe.IsEnabled(), step.Active) << step.What;
        EXPECT_EQ(probe.Disables, step.Disables) << step.What;
    }
    EXPECT_EQ(probe.Enables, 2) << "added once, switched back on once";

    // Disabled, it no longer listens; the list keeps its state.
    controller->SetEnabled(false);
    // Hidden in band 3 would switch the list off if the controller still reacted, so an enabled
    // renderer shows that it ignored the event.
    occlude->OnStateChange(Culling(false, 3));
    EXPECT_TRUE(renderer->IsEnabled());
}

TEST_F(VisibilityHelpersTest, RenderingGroupHidesOnlyAfterTheDelayOutsideEveryListedArea)
{
    Engine::LogCapture log; // agents and areas without a distance-check system complain
    // A "ref" number names the "id" of another object in the same data, and may point to one that
    // is listed later, as the group does with its areas and agent.
    Engine::GameObject& level =
        FromData({{{"id", 1},
                   {"name", "Group"},
                   {"components",
                    {{{"type", "MeshRenderer"}},
                     {{"type", "RenderingGroupController"},
                      {"renderers", {{{"ref", 1}, {"component", "MeshRenderer"}}}},
                      {"distanceCheckAreas", {{{"ref", 2}, {"component", "DistanceCheckArea"}}}},
                      {"deactivationDelay", 0.5},
                      {"_catAgent", {{"ref", 4}, {"component", "DistanceCheckAgent"}}}}}},
                   {"children",
                    {{{"id", 2}, {"name", "Listed"}, {"components", {{{"type", "DistanceCheckArea"}}}}},
                     {{"id", 3}, {"name", "Other"}, {"components", {{{"type", "DistanceCheckArea"}}}}},
                     {{"id", 4},
                      {"name", "Cat"},
                      {"components", {{{"type", "DistanceCheckAgent"}, {"collectAreas", true}}}}}}}}});
    auto* renderer = level.GetComponent<Engine::MeshRenderer>();
    auto* group = level.GetComponent<RenderingGroupController>();
    auto* agent = level.GetComponentInChildren<DistanceCheckAgent>();
    auto* listed = level.GetTransform().Find("Listed")->GetGameObject().GetComponent<DistanceCheckArea>();
    auto* other = level.GetTransform().Find("Other")->GetGameObject().GetComponent<DistanceCheckArea>();

    // In an unlisted area only: hidden once more than the delay has passed since the scene loaded.
    agent->OnAgentInArea.Invoke(*other);
    Frames(20, 0.02f); // 0.4 s
    EXPECT_TRUE(group->IsActive());
    Frames(10, 0.02f); // 0.6 s
    EXPECT_FALSE(group->IsActive());
    // Hiding goes through the force-off flag, so the renderer's enabled state is left for other
    // code to use.
    EXPECT_TRUE(renderer->ForceRenderingOff());
    EXPECT_TRUE(renderer->IsEnabled()) << "hidden, not disabled";

    agent->OnAgentInArea.Invoke(*listed);
    // Showing has no delay: one frame after entering a listed area the group is active again.
    Frame(0.02f);
    EXPECT_TRUE(group->IsActive());
    EXPECT_FALSE(renderer->ForceRenderingOff());

    // Leaving and coming back within the delay never hides it.
    for (int i = 0; i < 3; ++i)
    {
        // Three absences of 0.4 s add up to 1.2 s, well past the 0.5 s delay. The group stays
        // visible only because coming back restarts the count, so absences must not accumulate.
        agent->OnAgentLeaveArea.Invoke(*listed);
        Frames(20, 0.02f);
        EXPECT_TRUE(group->IsActive());
        agent->OnAgentInArea.Invoke(*listed);
        Frame(0.02f);
    }
    agent->OnAgentLeaveArea.Invoke(*listed);
    // 0.6 s in one stretch is longer than the delay, so this time the group is hidden.
    Frames(30, 0.02f);
    EXPECT_FALSE(group->IsActive());
}

TEST_F(VisibilityHelpersTest, RenderingGroupWithoutAnAgentKeepsItsStateAndSaysSo)
{
    Engine::LogCapture log;
    auto& group = Add<RenderingGroupController>("Group");
    Frames(10, 0.1f);
    // 1 s has passed, longer than the delay used in the test above, and without an agent the group
    // has still not been hidden.
    EXPECT_TRUE(group.IsActive());
    // Exactly one message in ten frames: the missing agent is reported once, not on every update.
    EXPECT_EQ(log.Count("[RenderingGroupController] 'Group' has no agent"), 1);
}

// Nothing draws here, so the animator is never seen: it plays for its first second and then stands still.
TEST_F(VisibilityHelpersTest, AnimatorStopsWhileUnseenASecondAfterStart)
{
    Engine::GameObject& go = FromData(nlohmann::json::parse(R"([{"name": "Idler", "components": [
        {"type": "Animator", "controller": "animators/Sample", "avatar": "animators/SampleAvatar"},
        {"type": "AnimatorCullModeSetter"}],
        "children": [{"name": "Body", "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                       {"type": "MeshRenderer"}]}]}])"));
    auto* animator = go.GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // A lambda rather than a stored value, because the play position has to be read afresh at
    // several moments.
    const auto played = [&] { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; };
    // 45 frames are 0.9 s, just short of the second after which the culling mode changes.
    Frames(45, 0.02f);
    EXPECT_EQ(animator->cullingMode, Engine::AnimatorCullingMode::AlwaysAnimate);
    const float before = played();
    // Now 1.1 s have passed, so the change happened inside these ten frames. The animation still
    // moved a little before it, which is why the position is above the earlier one.
    Frames(10, 0.02f);
    EXPECT_GT(played(), before) << "still playing before its second is up";
    EXPECT_EQ(animator->cullingMode, Engine::AnimatorCullingMode::CullCompletely);
    // Taken after the mode has changed; the next 0.4 s must leave it as it is.
    const float stopped = played();
    Frames(20, 0.02f);
    EXPECT_FLOAT_EQ(played(), stopped);

    Engine::LogCapture log;
    Add<AnimatorCullModeSetter>("Statue");
    // 1.2 s take the setter past its one-second wait, and the message about the missing animator
    // must appear just once.
    Frames(60, 0.02f);
    EXPECT_EQ(log.Count("[AnimatorCullModeSetter] 'Statue' has no animator to cull"), 1);
}

TEST_F(VisibilityHelpersTest, LodSetsSwapWithTheActivity)
{
    // The detailed renderer is in the active set and the cheap one in the inactive set; both are
    // on child objects and linked by reference.
    Engine::GameObject& root =
        FromData({{{"id", 1},
                   {"name", "Prop"},
                   {"components",
                    {{{"type", "ObjectActivityLODs"},
                      {"renderersOnActive", {{{"ref", 2}, {"component", "MeshRenderer"}}}},
                      {"renderersOnInactive", {{{"ref", 3}, {"component", "MeshRenderer"}}}}}}},
                   {"children",
                    {{{"id", 2}, {"name", "Detailed"}, {"components", {{{"type", "MeshRenderer"}}}}},
                     {{"id", 3}, {"name", "Cheap"}, {"components", {{{"type", "MeshRenderer"}}}}}}}}});
    auto* lods = root.GetComponent<ObjectActivityLODs>();
    auto* detailed = root.GetTransform().Find("Detailed")->GetGameObject().GetComponent<Engine::MeshRenderer>();
    auto* cheap = root.GetTransform().Find("Cheap")->GetGameObject().GetComponent<Engine::MeshRenderer>();
    // The activity callbacks are called directly, so no distance check is needed. Both renderers
    // are checked after each call, because a swap must turn one set off as well as the other on.
    lods->OnDeactivateObject();
    EXPECT_FALSE(detailed->IsEnabled());
    EXPECT_TRUE(cheap->IsEnabled());
    lods->OnActivateObject();
    EXPECT_TRUE(detailed->IsEnabled());
    EXPECT_FALSE(cheap->IsEnabled());
}

// Adds a body and a scaled area to the physics fixture. Make must run before ScaleAt, because it
// builds both objects and sets Body.
class VelocityBasedAreaChangerTest : public PhysicsTest::PhysicsFixture
{
protected:
    // A body moving at `speed` and the changer scaling the area object.
    VelocityBasedAreaChanger& Make(float minVelocity, float maxVelocity)
    {
        Runtime.Behaviours().BeginBatch();
        // Body and area are separate root objects, so the area's scale does not affect the
        // collider. Gravity and drag are off so that the speed stays as the test sets it.
        nlohmann::json objects = {
            {{"id", 1},
             {"name", "Body"},
             {"components",
              {{{"type", "Rigidbody"}, {"useGravity", false}, {"drag", 0}}, {{"type", "SphereCollider"}}}}},
            {{"id", 2},
             {"name", "Area"},
             {"components",
              {{{"type", "VelocityBasedAreaChanger"},
                {"rigidbody", {{"ref", 1}, {"component", "Rigidbody"}}},
                {"minScale", 1},
                {"maxScale", 3},
                {"minVelocity", minVelocity},
                {"maxVelocity", maxVelocity}}}}}};
        auto roots = Engine::SceneSerializer::Instantiate({{"objects", objects}}, "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        // The roots are used in the order of the data: the body first, the area second.
        Body = roots[0]->GetComponent<Engine::Rigidbody>();
        return *roots[1]->GetComponent<VelocityBasedAreaChanger>();
    }

    float ScaleAt(VelocityBasedAreaChanger& changer, float speed)
    {
        // Sets the speed, runs one frame so that the changer can react, then reads the scale. Only
        // x is returned. The scale carries over between calls, so the order of calls in a test
        // matters.
        Body->SetVelocity({speed, 0, 0});
        Frame(Dt);
        return changer.GetTransform().GetLocalScale().x;
    }

    // Null until Make has run; the scene owns the body and this is only a pointer to it.
    Engine::Rigidbody* Body = nullptr;
};

TEST_F(VelocityBasedAreaChangerTest, ScaleIsLinearInTheSquaredSpeedBetweenTheLimits)
{
    VelocityBasedAreaChanger& changer = Make(2, 4);
    EXPECT_FLOAT_EQ(ScaleAt(changer, 0), 1.0f) << "at rest, from the starting scale 0";
    // 1 m/s is below the lower limit of 2, so the scale stays at minScale instead of dropping
    // under it.
    EXPECT_FLOAT_EQ(ScaleAt(changer, 1), 1.0f);
    // 3 m/s: (9 - 4) / (16 - 4) of the way.
    EXPECT_NEAR(ScaleAt(changer, 3), 1.0f + 2.0f * 5.0f / 12.0f, 1e-4f);
    // 3.005 m/s would give about 1.8383 against the current 1.8333. The difference of 0.005 is
    // below the 0.01 step, so the old scale stays.
    EXPECT_NEAR(ScaleAt(changer, 3.005f), 1.0f + 2.0f * 5.0f / 12.0f, 1e-4f) << "changes under 0.01 are not applied";
    // Far above the upper limit of 4 the scale is held at maxScale.
    EXPECT_FLOAT_EQ(ScaleAt(changer, 10), 3.0f);
}

TEST_F(VelocityBasedAreaChangerTest, EqualLimitsStepInsteadOfDividingByZero)
{
    Engine::LogCapture log;
    VelocityBasedAreaChanger& changer = Make(2, 2);
    // With both limits at 2 the interpolation would divide by 4 - 4 = 0. Instead, speeds below 2
    // give minScale and a speed of exactly 2 already gives maxScale.
    EXPECT_FLOAT_EQ(ScaleAt(changer, 1), 1.0f);
    EXPECT_FLOAT_EQ(ScaleAt(changer, 2), 3.0f);
    // Dropping back under the limit returns to minScale, so the step works in both directions.
    EXPECT_FLOAT_EQ(ScaleAt(changer, 1.5f), 1.0f);
    EXPECT_TRUE(log.Contains("[VelocityBasedAreaChanger] 'Area': minVelocity 2 is not below maxVelocity 2"));
}

TEST_F(VelocityBasedAreaChangerTest, SleepThresholdIsOverriddenWhenCreated)
{
    Runtime.Behaviours().BeginBatch();
    Engine::GameObject& go = PersistentScene().CreateGameObject("Prop");
    auto* body = go.AddComponent<Engine::Rigidbody>();
    // 0.1 is set before the override component is added, so reading 0.005 afterwards can only be
    // the override's doing and not a value that was there already.
    body->SetSleepThreshold(0.1f);
    Engine::GameObject& link = PersistentScene().CreateGameObject("Link");
    // The articulation body is on its own object, so the override has to find either kind of body
    // on the object it is added to.
    auto* articulation = link.AddComponent<Engine::ArticulationBody>();
    articulation->SetSleepThreshold(0.1f);
    go.AddComponent<OverrideSleepThreshold>();
    link.AddComponent<OverrideSleepThreshold>();
    // Both objects are passed to the same EndBatch, and the thresholds are read only after it; no
    // physics frame is needed for the override to apply.
    Runtime.Behaviours().EndBatch({&go, &link});
    EXPECT_FLOAT_EQ(body->GetSleepThreshold(), 0.005f);
    EXPECT_FLOAT_EQ(articulation->GetSleepThreshold(), 0.005f);
}

} // namespace
