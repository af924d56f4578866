/*
 * Checks how a stuck paw is freed, how its renderers fade and how a paw's roll is derived from an
 * example transform. Most tests call Build, which loads a paw with its spring, collider and helper
 * points, then trigger an action and step frames while watching the spring's target, its frequency
 * and the collider. A reset takes many frames, so its immediate effects are checked right after
 * the call and its outcome once the running flag has dropped. The roll test loads its own small
 * scene instead of using Build.
 */
#include "support/RuntimeFixture.h"

#include "Player/PlayerLocal/PawAntiStuck.h"
#include "Player/PlayerLocal/PawRotate.h"
#include "Player/PlayerLocal/VisualHandPID.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

using namespace Engine;

namespace
{
// A paw on its spring at its controller, with a reset point 0.5 m above and a hand point 0.3 m ahead; two
// of its renderers fade, a crate beside it wears the same material. Real physics and tweens.
class PawAntiStuckTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    PawAntiStuck* AntiStuck = nullptr;
    VisualHandPID* Spring = nullptr;
    Collider* PawCollider = nullptr;
    Transform* Controller = nullptr;
    Transform* ResetPoint = nullptr;
    Transform* Hand = nullptr;
    Transform* PhysTarget = nullptr;
    // Build appends to this list without clearing it, so it holds the right renderers as long as a
    // test calls Build once.
    std::vector<Renderer*> Faded;
    Renderer* Crate = nullptr;

    // `pawBody`: more fields of the paw's rigidbody.
    void Build(const std::string& pawBody = "")
    {
        const std::string text = R"({"objects": [
            {"id": 1, "name": "Controller", "transform": {"position": [0, 1, 0]}},
            {"id": 2, "name": "ResetPoint", "transform": {"position": [0, 1.5, 0]}},
            {"id": 3, "name": "Hand", "transform": {"position": [0, 1, 0.3]}},
            {"id": 4, "name": "PhysTarget", "transform": {"position": [0, 1, 0]}},
            {"id": 5, "name": "Paw", "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "Rigidbody", "useGravity": false, "mass": 0.2)" +
                                 pawBody + R"(},
              {"type": "SphereCollider", "radius": 0.03},
              {"type": "VisualHandPID", "HandController": {"ref": 1}},
              {"type": "PawAntiStuck", "_physColliders": [{"ref": 5, "component": "SphereCollider"}],
               "_resetPoint": {"ref": 2}, "_hand": {"ref": 3}, "_handController": {"ref": 1},
               "_physTarget": {"ref": 4},
               "_visualizes": [{"ref": 6, "component": "MeshRenderer"}, {"ref": 7, "component": "MeshRenderer"}]}],
             "children": [
              {"id": 6, "name": "Pad", "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]},
              {"id": 7, "name": "Claws", "components": [{"type": "MeshFilter", "primitive": "Cube"},
                {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]}]},
            {"id": 8, "name": "Crate", "transform": {"position": [3, 0, 0]}, "components": [
              {"type": "MeshFilter", "primitive": "Cube"},
              {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]}]})";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "antistuck.json", PersistentScene(),
                                                  nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Controller = &roots[0]->GetTransform();
        ResetPoint = &roots[1]->GetTransform();
        Hand = &roots[2]->GetTransform();
        PhysTarget = &roots[3]->GetTransform();
        // Pad and Claws are children of the paw and not roots, so the paw is roots[4] and the
        // crate, although its id is 8, is roots[5].
        AntiStuck = roots[4]->GetComponent<PawAntiStuck>();
        Spring = roots[4]->GetComponent<VisualHandPID>();
        PawCollider = roots[4]->GetComponent<Collider>();
        // The paw object has no renderer of its own, so this finds Pad and Claws. The crate is a
        // separate root and stays out of the list.
        for (Renderer* renderer : roots[4]->GetComponentsInChildren<Renderer>())
            Faded.push_back(renderer);
        Crate = roots[5]->GetComponent<Renderer>();
        Frame();
    }
    // A derived destructor runs before its members and base are torn down, so the scene's objects
    // go while the runtime and its physics system still exist.
    ~PawAntiStuckTest() override { PersistentScene().DestroyAll(); }
    Vector3 Paw() const { return Spring->GetTransform().GetPosition(); }
};
} // namespace

TEST_F(PawAntiStuckTest, AResetGoesByTheResetPointToTheHandAndGivesBackTheStartTargetAndColliders)
{
    Build();
    AntiStuck->ForceResetHands();
    // No frame has run since the call, so the flag, the disabled collider, the new target and the
    // reset frequency must all be set within ForceResetHands itself.
    EXPECT_TRUE(AntiStuck->IsAntiStuckCoroutineWorked());
    EXPECT_FALSE(PawCollider->IsEnabled()) << "the paw passes through what holds it";
    EXPECT_EQ(Spring->HandController.Get(), ResetPoint);
    EXPECT_FLOAT_EQ(Spring->MoveFrequency, PawAntiStuck::ResetMoveFrequency);
    // If this call started over, it could record the reset point as the target to give back. The
    // check for the controller at the end of the test would then fail as well.
    AntiStuck->ForceResetHands();
    EXPECT_EQ(Spring->HandController.Get(), ResetPoint) << "a second reset while one runs does nothing";

    float highest = 0.0f;
    // Stops when the spring's target is no longer the reset point, or after 90 frames if that does
    // not happen. The peak height is kept because the paw may already be moving on by then: it
    // starts at y = 1, the reset point is at 1.5, and 1.45 counts as having got there.
    for (int i = 0; i < 90 && Spring->HandController.Get() == ResetPoint; ++i)
    {
        Frame();
        highest = std::max(highest, Paw().y);
    }
    EXPECT_GT(highest, 1.45f) << "the paw went up to the reset point";
    Spring->HandController = Hand;
    // The scene sets no frequency, so 80 is the component's own value.
    EXPECT_FLOAT_EQ(Spring->MoveFrequency, 80.0f) << "back at its own frequency for the way to the hand";
    for (int i = 0; i < 90 && AntiStuck->IsAntiStuckCoroutineWorked(); ++i)
        Frame();
    // The loop above also ends when its 90 frames run out, so this tells a finished reset from a
    // timeout before the end state is checked.
    ASSERT_FALSE(AntiStuck->IsAntiStuckCoroutineWorked());
    EXPECT_LT(Distance(Paw(), Hand->GetPosition()), PawAntiStuck::HandReach + 0.01f);
    EXPECT_EQ(Spring->HandController.Get(), Controller) << "the target it had at start";
    EXPECT_TRUE(PawCollider->IsEnabled());
    EXPECT_LT(Spring->MoveFrequency, 10.0f) << "the frequency drops and eases back";
    // The frequency is below 10 just after the reset and must be back at 80 within these 40
    // frames, so the spring's full pull returns gradually.
    Frames(40);
    EXPECT_FLOAT_EQ(Spring->MoveFrequency, 80.0f);
}

TEST_F(PawAntiStuckTest, APawThatCannotMoveEndsTheResetWithItsCollidersOnAfterTheBoundedWaits)
{
    // The added field holds the paw in place, so neither the reset point 0.5 m above nor the hand
    // 0.3 m ahead can be reached and both waits have to run out.
    Build(R"(, "constraints": 14)");
    AntiStuck->ForceResetHands();
    Frames(45);
    EXPECT_TRUE(AntiStuck->IsAntiStuckCoroutineWorked()) << "still waiting for the reset point";
    EXPECT_FALSE(PawCollider->IsEnabled());
    // Two full waits at 60 frames a second, one for each point. The 45 frames already run come on
    // top, which leaves a margin for the steps in between.
    Frames(static_cast<int>(PawAntiStuck::MaxArrivalWaitSeconds * 2.0f * 60.0f));
    EXPECT_FALSE(AntiStuck->IsAntiStuckCoroutineWorked()) << "each wait is bounded";
    EXPECT_TRUE(PawCollider->IsEnabled());
    EXPECT_EQ(Spring->HandController.Get(), Controller);
}

TEST_F(PawAntiStuckTest, OnlyATargetFartherThanTheLimitFromTheControllerStartsAReset)
{
    Build();
    // The distance that counts is from the physics target to the controller, and the paw itself is
    // not moved. 0.125 m must not start a reset and 0.16 m must, so the limit lies between them.
    // No frame is needed, as the decision is made within the call.
    PhysTarget->SetPosition(Controller->GetPosition() + Vector3(0.0f, 0.0f, 0.125f));
    AntiStuck->ResetControllerByDistance();
    EXPECT_FALSE(AntiStuck->IsAntiStuckCoroutineWorked());
    PhysTarget->SetPosition(Controller->GetPosition() + Vector3(0.0f, 0.0f, 0.16f));
    AntiStuck->ResetControllerByDistance();
    EXPECT_TRUE(AntiStuck->IsAntiStuckCoroutineWorked());
}

TEST_F(PawAntiStuckTest, FadesChangeThePawsOwnMaterialsAndNotTheCrateWearingTheSame)
{
    Build();
    // Read before any fade, so the later comparison would show a change that reached the shared
    // material.
    const float crateFade = Crate->SharedMaterial()->GetFloat("_Fade");
    AntiStuck->FadeOut();
    Frames(10);
    for (Renderer* renderer : Faded)
        EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Fade"), 0.0f) << renderer->GetGameObject().GetName();
    // The paw's renderers and the crate load the same material asset. A fade written to that asset
    // would have dimmed the crate too, so the paw's renderer must end up with a different
    // material.
    EXPECT_NE(Faded[0]->SharedMaterial(), Crate->SharedMaterial());
    EXPECT_FLOAT_EQ(Crate->SharedMaterial()->GetFloat("_Fade"), crateFade) << "the shared material stays";
    AntiStuck->FadeIn();
    Frames(10);
    for (Renderer* renderer : Faded)
        EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Fade"), 1.0f);
}

TEST_F(PawAntiStuckTest, PawRotateMirrorsTheExamplesRollAndKeepsPitchAndYaw)
{
    struct Case
    {
        bool isLeft;
        float exampleRoll;
        float roll;
    };
    // The expected rolls fit 90 minus the example's roll for a paw that is not left and 270 minus
    // it for a left one, wrapped into 0 to 360. So 30 gives 60 or 240, and 120 gives -30, which
    // reads as 330.
    for (const Case c : {Case{true, 30.0f, 240.0f}, Case{false, 30.0f, 60.0f}, Case{false, 120.0f, 330.0f}})
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(std::string(R"({"objects": [
                {"id": 1, "name": "Example", "transform": {"rotation": [0, 0, )") +
                                                                        std::to_string(c.exampleRoll) + R"(]}},
                {"name": "Paw", "transform": {"rotation": [20, 40, 0]}, "components": [
                  {"type": "PawRotate", "_exampleRotation": {"ref": 1}, "_isLeft": )" +
                                                                        (c.isLeft ? "true" : "false") + "}]}]}"),
                                                  "rotate.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Frame();
        // The paw starts with pitch 20, yaw 40 and roll 0, so a rotation copied whole from the
        // example would show up in x and y.
        const Vector3 angles = roots[1]->GetTransform().GetLocalEulerAngles();
        EXPECT_NEAR(angles.z, c.roll, 0.01f) << c.isLeft << " " << c.exampleRoll;
        EXPECT_NEAR(angles.x, 20.0f, 0.01f);
        EXPECT_NEAR(angles.y, 40.0f, 0.01f);
        // Clears this case's pair, and the frame lets that take effect before the next case loads
        // objects with the same names and id.
        for (GameObject* root : roots)
            Object::Destroy(root);
        Frame();
    }
}
