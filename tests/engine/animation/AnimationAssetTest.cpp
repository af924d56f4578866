/*
 * Checks how animation assets and scene components are read from JSON, both when the text is good
 * and when it is not. The asset tests write small files into a temporary content folder, load them
 * through an AssetDatabase and look at the built clip or controller, or at the message of the
 * error thrown. The scene tests load whole scene documents into a running engine, step frames and
 * look at the components that result. The failure tables share one pattern: each entry pairs a
 * broken text with a piece of the message it must produce.
 */
#include "AnimationTestRig.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SerializationError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace Engine;

namespace
{

// Gives each test its own empty content folder, so a file written by one test is not there for the
// next.
class AnimationAssetTest : public ::testing::Test
{
protected:
    // Declared before Assets because members are built in declaration order and Assets takes its
    // path from here.
    TestSupport::TempDataFolder Content;
    AssetDatabase Assets{Content.Path};

    // Takes the asset path as the loaders take it, without the extension, and replaces the file if
    // it exists.
    void Write(const std::string& assetPath, const std::string& text)
    {
        std::filesystem::path file = Content.Path / (assetPath + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before a test loads the file.
        std::ofstream(file) << text;
    }

    // The message of the SerializationError `load` throws, or "" when it does not throw.
    template <typename F> std::string ErrorOf(F&& load)
    {
        try
        {
            load();
        }
        catch (const SerializationError& e)
        {
            return e.what();
        }
        return "";
    }
};

} // namespace

TEST_F(AnimationAssetTest, ClipFileLoadsCurvesEventsAndFlags)
{
    // The later event (0.75) is written first on purpose of the check below: after loading, index
    // 0 must be the one at 0.25 and index 1 the one carrying int 2.
    Write("animations/Walk", R"({"length": 1, "loop": true, "rootMotion": true,
        "curves": [{"path": "Hips", "property": "euler", "keys": [{"time": 0, "value": [0, 0, 0]},
                                                                 {"time": 1, "value": [0, 90, 0]}]},
                   {"path": "Face", "property": "blendShape", "name": "Blink", "keys": [{"time": 0, "value": 20}]}],
        "events": [{"time": 0.75, "function": "Footstep", "string": "right", "int": 2},
                   {"time": 0.25, "function": "Footstep", "string": "left"}]})");
    auto clip = AnimationClip::Load(Assets, "animations/Walk");
    EXPECT_EQ(clip->Name(), "Walk");
    EXPECT_TRUE(clip->IsLooping());
    EXPECT_TRUE(clip->HasRootMotion());
    ASSERT_EQ(clip->Curves().size(), 2u);
    // Sample writes a rotation as x, y, z, w while the Quaternion constructor takes w first, hence
    // the order q[3], q[0], q[1], q[2]. At 0.5 s of a 1 s turn from 0 to 90 degrees the result is
    // 45.
    float q[4];
    clip->Curves()[0].Sample(0.5f, q);
    EXPECT_NEAR(Angle(Quaternion(q[3], q[0], q[1], q[2]), Euler(0.0f, 45.0f, 0.0f)), 0.0f, 0.05f);
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].stringParameter, "left"); // sorted by time
    EXPECT_EQ(clip->Events()[1].intParameter, 2);
}

TEST_F(AnimationAssetTest, MalformedClipsAreRefusedNamingFileAndEntry)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Each text breaks one rule, and `expected` is the part of the message that names that rule or
    // the place. For example a position with two numbers must be reported at curves[0].keys[0].
    const Case cases[] = {
        {R"({"curves": [{"path": "A", "property": "spin", "keys": [{"time": 0, "value": 1}]}]})",
         "unknown property 'spin'"},
        {R"({"curves": [{"path": "A", "property": "position", "keys": [{"time": 0, "value": [1, 2]}]}]})",
         "curves[0].keys[0]"},
        {R"({"curves": [{"path": "A", "property": "position", "keys": [{"time": 1, "value": [0, 0, 0]},
                                                                    {"time": 0.5, "value": [0, 0, 0]}]}]})",
         "key times must increase"},
        {R"({"curves": [{"path": "A", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0, 0]}]}]})",
         "must not be zero"},
        {R"({"curves": [{"path": "A", "property": "blendShape", "keys": [{"time": 0, "value": 1}]}]})",
         "need a 'name'"},
        {R"({"length": 1, "events": [{"time": 2, "function": "Late"}]})", "within the clip's length"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "missing 'function'"},
        {R"({"lenght": 1})", "unknown key 'lenght'"},
        {R"([1, 2])", "expected an object"},
    };
    for (const Case& c : cases)
    {
        Write("animations/Bad", c.text);
        // All cases reuse one asset path, so the cache is emptied to have each load read the text
        // just written.
        Assets.ClearCache();
        std::string error = ErrorOf([&] { AnimationClip::Load(Assets, "animations/Bad"); });
        // The message has to name the file as well as the fault, so both are searched for.
        EXPECT_NE(error.find("animations/Bad"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
    // A file that does not exist must also arrive as a SerializationError with the path in it,
    // since ErrorOf catches no other type.
    EXPECT_NE(ErrorOf([&] { AnimationClip::Load(Assets, "animations/Missing"); }).find("animations/Missing"),
              std::string::npos);
    // Text that is not JSON at all must be reported the same way, not as the parser's own
    // exception.
    Write("animations/NotJson", "{ nope");
    EXPECT_NE(ErrorOf([&] { AnimationClip::Load(Assets, "animations/NotJson"); }).find("animations/NotJson"),
              std::string::npos);
}

TEST_F(AnimationAssetTest, ControllerFileBuildsLayersStatesAndTransitions)
{
    // Both clips are written before the controller is loaded, because loading it loads the clips
    // it names.
    Write("animations/Idle", R"({"length": 2, "loop": true})");
    Write("animations/Run", R"({"length": 1, "loop": true})");
    // The layers cover the two ways a state gets its motion, a clip or a blend tree, and the two
    // places a transition can stand, on a state or on the layer as an any-state transition.
    Write("animators/Bird", R"({"parameters": [{"name": "Speed", "type": "float", "default": 0.5},
                                               {"name": "Hit", "type": "trigger"}],
        "layers": [{"name": "Base Layer", "defaultState": "Move",
                    "states": [{"name": "Idle", "clip": "animations/Idle"},
                               {"name": "Move", "blendTree": {"parameter": "Speed", "children": [
                                   {"clip": "animations/Idle", "threshold": 0}, {"clip": "animations/Run", "threshold": 1}]},
                                "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.9, "duration": 0.1}]}],
                    "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "Hit"}]}]},
                   {"name": "Arms", "weight": 0.5, "blending": "additive", "mask": ["Hips/Spine"], "ikPass": true,
                    "states": [{"name": "Wave", "clip": "animations/Run"}]}]})");
    auto controller = AnimatorController::Load(Assets, "animators/Bird");
    ASSERT_EQ(controller->Layers().size(), 2u);
    const AnimatorControllerLayer& base = controller->Layers()[0];
    // Names in the file become indices in the built controller: "Move" is the second state, so the
    // default is 1, the transition to "Idle" gets 0, and "Hit", the second parameter, gets 1.
    EXPECT_EQ(base.defaultState, 1);
    // The full path is the layer name, a dot and the state name, hashed as one string.
    EXPECT_EQ(base.states[1].fullPathHash, Animator::StringToHash("Base Layer.Move"));
    EXPECT_EQ(base.states[1].transitions[0].destinationIndex, 0);
    EXPECT_EQ(base.anyStateTransitions[0].conditions[0].parameterIndex, 1);
    EXPECT_EQ(controller->Layers()[1].blendingMode, AnimatorLayerBlendingMode::Additive);
    EXPECT_TRUE(controller->Layers()[1].ikPass);
    EXPECT_EQ(controller->AnimationClips().size(), 2u); // the shared clip once
    // Pointers are compared: the state and the blend tree child name the same path and must share
    // one clip object, not hold two equal ones.
    EXPECT_EQ(base.states[0].clip, base.states[1].blendTree->children[0].clip);
}

TEST_F(AnimationAssetTest, MalformedControllersAreRefusedNamingFileAndEntry)
{
    Write("animations/Idle", R"({"length": 1})");
    // A length given as text makes this clip fail by itself, so a controller that uses it must
    // fail too.
    Write("animations/Broken", R"({"length": "long"})");
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // In the first two cases the fault lies in a clip, in the others in the controller text. 1e39
    // is a valid double but above the largest float, about 3.4e38, so the finite check has to hold
    // for the value as a float.
    const Case cases[] = {
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "animations/Nowhere"}]}]})",
         "animations/Nowhere"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "animations/Broken"}]}]})", "animations/Broken"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}]}]})",
         "no state 'B'"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [
             {"parameter": "Jump"}]}]}]}]})",
         "no parameter 'Jump'"},
        {R"({"parameters": [{"name": "Speed", "type": "float"}], "layers": [{"name": "L", "states": [{"name": "A",
             "transitions": [{"to": "A", "conditions": [{"parameter": "Speed", "mode": "if"}]}]}]}]})",
         "does not fit parameter 'Speed'"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
         "an exit time or a condition"},
        {R"({"layers": [{"name": "L", "defaultState": "Z", "states": [{"name": "A"}]}]})", "no default state 'Z'"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})", "used twice"},
        {R"({"parameters": [{"name": "P", "type": "vector"}], "layers": [{"name": "L"}]})", "unknown type 'vector'"},
        {R"({"layers": []})", "at least one layer"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "speed": 1e39}]}]})", "'speed' must be finite"},
        {R"({"parameters": [{"name": "P", "type": "float", "default": -1e39}], "layers": [{"name": "L"}]})",
         "'default' must be finite"},
    };
    for (const Case& c : cases)
    {
        Write("animators/Bad", c.text);
        Assets.ClearCache();
        // The controller's own path must be in the message even when the fault is in a clip it
        // refers to; for the "Broken" case the text therefore holds both paths.
        std::string error = ErrorOf([&] { AnimatorController::Load(Assets, "animators/Bad"); });
        EXPECT_NE(error.find("animators/Bad"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

namespace
{
// These tests name assets such as "animators/Sample" without writing them, so they depend on the
// content the runtime is set up with.
class AnimatorSceneTest : public TestSupport::RuntimeFixture
{
};
} // namespace

TEST_F(AnimatorSceneTest, SceneAnimatorPlaysItsControllerAndBadPathsFailTheLoad)
{
    // Objects are linked by id. The constraint on object 11 refers to 12, which comes later in the
    // text, so references have to be resolved after the objects exist. Ids 1, 2 and 3 form the
    // parent chain that serves as root, mid and tip.
    auto document = nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Sample", "components": [
        {"type": "Animator", "controller": "animators/Sample", "applyRootMotion": true, "updateMode": "normal",
         "cullingMode": 0, "avatar": "animators/SampleAvatar", "humanBones": {"Spine": ""}}],
        "children": [{"id": 2, "name": "Body", "children": [{"id": 3, "name": "Head"}]}]},
        {"id": 10, "name": "Rig", "components": [{"type": "Rig", "weight": 0.5}], "children": [
            {"id": 11, "name": "IK", "components": [{"type": "TwoBoneIKConstraint", "root": {"ref": 1},
                "mid": {"ref": 2}, "tip": {"ref": 3}, "target": {"ref": 12}, "lengthMultiplier": 1.2,
                "targetRotationWeight": 0}]},
            {"id": 12, "name": "Target", "components": [
                {"type": "MultiAimConstraint", "constrainedObject": {"ref": 3}, "aimAxis": [0, 0, 1],
                 "sourceObjects": [{"transform": {"ref": 12}, "weight": 1}], "weight": 0},
                {"type": "MultiParentConstraint", "constrainedObject": {"ref": 12}, "maintainOffset": false,
                 "sourceObjects": [], "weight": 0}]}]}]})");
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("AnimatorScene", document, &error)) << error;
    Frames(10);
    Scene* scene = Runtime.Scenes().ActiveScene();
    auto animators = scene->FindObjectsOfType<Animator>();
    ASSERT_EQ(animators.size(), 1u);
    Animator& animator = *animators[0];
    EXPECT_TRUE(animator.IsInitialized());
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The scene text maps Spine alone, so finding Head shows that the inline entries add to the
    // avatar's mapping and do not replace it as a whole.
    ASSERT_NE(animator.GetBoneTransform(HumanBodyBones::Head), nullptr);
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Head)->GetGameObject().GetName(), "Head");
    // The empty path given for Spine stands for the animator's own object.
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Spine), &animator.GetTransform()); // inline entry wins
    auto constraints = scene->FindObjectsOfType<TwoBoneIKConstraint>();
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_FLOAT_EQ(constraints[0]->lengthMultiplier, 1.2f);
    // The 0.5 comes from the Rig on the parent object; the constraint itself sets no weight in the
    // text.
    EXPECT_FLOAT_EQ(constraints[0]->EffectiveWeight(), 0.5f);
    EXPECT_EQ(constraints[0]->tip.Get(), animator.GetBoneTransform(HumanBodyBones::Head));

    // Walking: the cross-fade to the walk state, then its root motion carries the object forward.
    animator.SetFloat("Speed", 1.0f);
    // One run of frames has to cover both the fade into "Walk" and enough walking to pass 0.5 in
    // z, so the bound is loose and does not depend on the exact fade length.
    Frames(60);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_GT(animator.GetTransform().GetPosition().z, 0.5f);

    // Each fragment is one component, set into a scene with a single object below. The avatar case
    // names a controller file, which is readable JSON but lacks the object an avatar needs.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"type": "Animator", "controller": "animators/Missing"})", "animators/Missing"},
        {R"({"type": "Animator", "updateMode": "sometimes"})", "unknown value 'sometimes'"},
        {R"({"type": "Animator", "cullingMode": 3})", "must be 0, 1 or 2"},
        {R"({"type": "Animator", "humanBones": {"Tail": "Body"}})", "unknown bone 'Tail'"},
        {R"({"type": "Animator", "avatar": "animators/Sample"})", "needs a 'humanBones' object"},
        {R"({"type": "TwoBoneIKConstraint", "lengthMultiplier": 0})", "must be above 0"},
    };
    for (auto [component, expected] : bad)
    {
        auto badDocument = nlohmann::json::parse(
            std::string(R"({"objects": [{"id": 1, "name": "Bad", "components": [)") + component + "]}]}");
        // A refused document gives false and a message through `error`, not an exception, unlike
        // the asset loaders above.
        EXPECT_FALSE(Runtime.Scenes().LoadSceneDocument("BadScene", badDocument, &error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
    // Compared by address: a failed load must leave the same scene object active, not an equal
    // copy or an empty scene.
    EXPECT_EQ(Runtime.Scenes().ActiveScene(), scene); // the running scene stays
}

TEST_F(AnimatorSceneTest, SceneClipPlayerStartsItsDefaultClipAndBadClipsFailTheLoad)
{
    // "clip" is the default and "clips" adds to it, so the count expected below is 2. The curve
    // paths are relative to the object that holds the component, which is why "Body" is a direct
    // child.
    auto document = nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Prop", "components": [
        {"type": "Animation", "clip": "animations/SampleIdle", "clips": ["animations/SampleWalk"]}],
        "children": [{"id": 2, "name": "Body"}]}]})");
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("PropScene", document, &error)) << error;
    Frames(30);
    auto players = Runtime.Scenes().ActiveScene()->FindObjectsOfType<Animation>();
    ASSERT_EQ(players.size(), 1u);
    // No test code calls Play, so the default clip must have started by itself, and it goes by the
    // last part of its asset path.
    EXPECT_TRUE(players[0]->IsPlaying("SampleIdle"));
    EXPECT_EQ(players[0]->GetClipCount(), 2);
    EXPECT_GT(players[0]->GetTransform().Find("Body")->GetLocalPosition().y, 0.5f);

    auto bad = nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Bad", "components": [
        {"type": "Animation", "clips": ["animations/Gone"]}]}]})");
    // A missing clip in the additional list must fail the load just as a missing default would,
    // with its path in the message.
    EXPECT_FALSE(Runtime.Scenes().LoadSceneDocument("BadScene", bad, &error));
    EXPECT_NE(error.find("animations/Gone"), std::string::npos) << error;
}
