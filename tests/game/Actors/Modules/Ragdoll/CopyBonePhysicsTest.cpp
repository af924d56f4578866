/*
 * Checks that an animated bone takes over a physical bone's pose as seen from each bone's own
 * parent, plus an extra turn and a scale. The fixture loads two parent-and-bone pairs that stand
 * and face differently in the world, so copying world poses would not pass. Each round of checks
 * runs a frame first, because the copy is made during the frame.
 */
#include "support/RuntimeFixture.h"

#include "Actors/Modules/Ragdoll/CopyBonePhysics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <nlohmann/json.hpp>

using Engine::Quaternion;
using Engine::Vector3;

namespace
{
// A physical parent and bone, and an animated parent placed and turned elsewhere, as a face bone's pair.
class CopyBonePhysicsTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::Transform* PhysParent = nullptr;
    Engine::Transform* PhysBone = nullptr;
    Engine::Transform* AnimParent = nullptr;
    Engine::Transform* AnimBone = nullptr;
    CopyBonePhysics* Copy = nullptr;

    void SetUp() override
    {
        const char* scene = R"({"objects": [
          {"id": 1, "name": "PhysParent", "transform": {"position": [1, 2, 3], "rotation": [0, 30, 0]},
           "children": [{"id": 2, "name": "PhysBone", "transform": {"position": [0, 0.3, 0.1], "rotation": [20, 0, 10]}}]},
          {"id": 3, "name": "AnimParent", "transform": {"position": [-4, 1, 0], "rotation": [0, -60, 15]},
           "children": [{"id": 4, "name": "AnimBone", "components": [{"type": "CopyBonePhysics",
             "_animBone": {"ref": 4, "component": "Transform"}, "_animBoneParent": {"ref": 3, "component": "Transform"},
             "_physBone": {"ref": 2, "component": "Transform"}, "_physBoneParent": {"ref": 1, "component": "Transform"}}]}]}]})";
        ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("CopyBone", nlohmann::json::parse(scene)));
        Engine::Scene& s = *Runtime.Scenes().ActiveScene();
        for (Engine::Transform* t : s.FindObjectsOfType<Engine::Transform>(true))
        {
            // AnimBone takes the fall-through case, so an object with any other name added to this
            // scene could overwrite it.
            const std::string& name = t->GetGameObject().GetName();
            (name == "PhysParent"   ? PhysParent
             : name == "PhysBone"   ? PhysBone
             : name == "AnimParent" ? AnimParent
                                    : AnimBone) = t;
        }
        Copy = s.FindObjectOfType<CopyBonePhysics>();
    }
};
} // namespace

TEST_F(CopyBonePhysicsTest, AnimatedBoneTakesThePhysicalPoseRelativeToItsParentWithTheExtraTurnAndScale)
{
    Frame();
    // The physical parent has no scale, so this is the bone's local position from the scene, (0,
    // 0.3, 0.1). The animated bone is loaded at its parent's origin, about 0.32 m from there, so
    // the check fails if nothing is copied.
    Vector3 physLocal = PhysParent->InverseTransformPoint(PhysBone->GetPosition());
    Quaternion physRotation = Engine::Inverse(PhysParent->GetRotation()) * PhysBone->GetRotation();
    EXPECT_LT(Engine::Distance(AnimParent->InverseTransformPoint(AnimBone->GetPosition()), physLocal), 1e-4f);
    EXPECT_LT(Engine::Angle(Engine::Inverse(AnimParent->GetRotation()) * AnimBone->GetRotation(), physRotation), 0.05f);

    Copy->SetRotationOffset(Vector3(0.0f, 90.0f, 0.0f));
    Copy->SetScale(Vector3(1.5f));
    Frame();
    // The offset multiplies on the right, so it turns about the bone's own axes after the physical
    // rotation; the other order would give a different pose.
    EXPECT_LT(Engine::Angle(Engine::Inverse(AnimParent->GetRotation()) * AnimBone->GetRotation(),
                            physRotation * Engine::Euler(0.0f, 90.0f, 0.0f)),
              0.05f);
    EXPECT_EQ(AnimBone->GetLocalScale(), Vector3(1.5f));
}
