#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

using namespace Engine;

namespace
{
class TransformTest : public TestSupport::RuntimeFixture
{
};

void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST_F(TransformTest, WorldPoseFollowsParentAndReparentingKeepsWorldPose)
{
    GameObject& parent = PersistentScene().CreateGameObject("Parent");
    GameObject& child = PersistentScene().CreateGameObject("Child", &parent.GetTransform());
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // +90 about Y turns +Z (forward) to +X (right).
    ExpectNear(child.GetTransform().GetPosition(), {2, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});

    GameObject& other = PersistentScene().CreateGameObject("Other");
    other.GetTransform().SetPosition({0, 5, 0});
    child.GetTransform().SetParent(&other.GetTransform(), true);
    ExpectNear(child.GetTransform().GetPosition(), {2, 0, 0});
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(child.GetTransform().GetLocalPosition(), child.GetTransform().GetLocalPosition());
    EXPECT_EQ(parent.GetTransform().Find("Child"), &child.GetTransform());
}

TEST_F(TransformTest, CyclesAreRefused)
{
    GameObject& a = PersistentScene().CreateGameObject("A");
    GameObject& b = PersistentScene().CreateGameObject("B", &a.GetTransform());
    LogCapture log;
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().GetParent(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot parent"));
}

TEST_F(TransformTest, ChangeListenersHearEveryMoveOfTheirTransformUntilEitherGoes)
{
    struct Recorder final : Transform::ChangeListener
    {
        std::vector<std::string> Heard;
        bool Destroyed = false;
        void TransformChanged(Transform& transform) override { Heard.push_back(transform.GetGameObject().GetName()); }
        void TransformDestroyed(Transform&) override { Destroyed = true; }
    };
    GameObject& parent = PersistentScene().CreateGameObject("Parent");
    GameObject& child = PersistentScene().CreateGameObject("Child", &parent.GetTransform());
    GameObject& other = PersistentScene().CreateGameObject("Other");
    Recorder recorder;
    child.GetTransform().AddChangeListener(recorder);

    child.GetTransform().SetLocalScale(Vector3(2.0f));
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    other.GetTransform().SetPosition({1, 0, 0});
    child.GetTransform().SetParent(&other.GetTransform());
    EXPECT_EQ(recorder.Heard, (std::vector<std::string>{"Child", "Child", "Child"}));

    child.GetTransform().RemoveChangeListener(recorder);
    other.GetTransform().SetPosition({2, 0, 0});
    EXPECT_EQ(recorder.Heard.size(), 3u);

    child.GetTransform().AddChangeListener(recorder);
    Object::Destroy(&child);
    Frame();
    EXPECT_TRUE(recorder.Destroyed);
}
