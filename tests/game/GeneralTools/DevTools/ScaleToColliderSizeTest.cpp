/*
 * Checks a tool that moves an object's scale into its collider's dimensions and back. Execute
 * sizes the collider from the local scale and sets the scale to one; ExecuteBack turns the
 * collider's dimensions into scale and leaves the collider at unit size. CopyToParent is separate
 * and adds a matching box to the parent. The tests call these methods directly, without running
 * frames, and the tool's colliderType decides which kind of collider is looked for.
 */
#include "GeneralTools/DevTools/ScaleToColliderSize.h"
#include "DevToolsTestSupport.h"
#include "engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace
{

using ColliderType = ScaleToColliderSize::ColliderType;

class ScaleToColliderSizeTest : public PhysicsTest::PhysicsFixture
{
protected:
    // The type is set only after the component is added, so it must be in place before an
    // operation is called. The object owns the tool; the reference is just for the test's use.
    ScaleToColliderSize& Tool(Engine::GameObject& object, ColliderType type)
    {
        auto* tool = object.AddComponent<ScaleToColliderSize>();
        tool->colliderType = type;
        return *tool;
    }
};

// The largest of 2, 4 and 3 is 4, so the radius becomes 2. Going back gives twice the radius on
// all three axes: the uneven scale is not restored, because a radius keeps only one number.
TEST_F(ScaleToColliderSizeTest, SphereTakesHalfTheLargestScaleAndGivesItBack)
{
    Engine::GameObject& ball = Object("Ball");
    ball.GetTransform().SetLocalScale({2.0f, 4.0f, 3.0f});
    auto* sphere = ball.AddComponent<Engine::SphereCollider>();
    ScaleToColliderSize& tool = Tool(ball, ColliderType::Sphere);

    tool.Execute();
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 2.0f);
    EXPECT_EQ(ball.GetTransform().GetLocalScale(), Engine::Vector3(1.0f));
    tool.ExecuteBack();
    EXPECT_EQ(ball.GetTransform().GetLocalScale(), Engine::Vector3(4.0f));
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.5f);
}

// A unit capsule is 2 high with radius 0.5, so a y scale of 3 gives height 6 and the wider side, z
// at 2, gives radius 1. Going back, y is 6 / 2 = 3 while x and z both become 2, so the narrower x
// of 1 is lost.
TEST_F(ScaleToColliderSizeTest, CapsuleTakesHeightFromYAndRadiusFromTheWiderSide)
{
    Engine::GameObject& post = Object("Post");
    post.GetTransform().SetLocalScale({1.0f, 3.0f, 2.0f});
    auto* capsule = post.AddComponent<Engine::CapsuleCollider>();
    ScaleToColliderSize& tool = Tool(post, ColliderType::Capsule);

    tool.Execute();
    EXPECT_FLOAT_EQ(capsule->GetHeight(), 6.0f);
    EXPECT_FLOAT_EQ(capsule->GetRadius(), 1.0f);
    EXPECT_EQ(post.GetTransform().GetLocalScale(), Engine::Vector3(1.0f));
    tool.ExecuteBack();
    EXPECT_EQ(post.GetTransform().GetLocalScale(), Engine::Vector3(2.0f, 3.0f, 2.0f));
    EXPECT_FLOAT_EQ(capsule->GetHeight(), 2.0f);
    EXPECT_FLOAT_EQ(capsule->GetRadius(), 0.5f);
}

// Each axis has its own size, so an uneven scale survives the round trip here, unlike with the
// sphere and the capsule.
TEST_F(ScaleToColliderSizeTest, BoxSwapsSizeAndScale)
{
    Engine::BoxCollider& box = Box("Crate", Engine::Vector3(0.0f));
    box.GetTransform().SetLocalScale({2.0f, 3.0f, 4.0f});
    ScaleToColliderSize& tool = Tool(box.GetGameObject(), ColliderType::Box);

    tool.Execute();
    EXPECT_EQ(box.GetSize(), Engine::Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(box.GetTransform().GetLocalScale(), Engine::Vector3(1.0f));
    tool.ExecuteBack();
    EXPECT_EQ(box.GetTransform().GetLocalScale(), Engine::Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(box.GetSize(), Engine::Vector3(1.0f));
}

TEST_F(ScaleToColliderSizeTest, AMissingColliderIsNamedAndNothingChanges)
{
    const std::pair<ColliderType, const char*> cases[] = {
        {ColliderType::Box, "[ScaleToColliderSize] Bare have no BoxCollider!"},
        {ColliderType::Capsule, "[ScaleToColliderSize] Bare have no CapsuleCollider!"},
        {ColliderType::Sphere, "[ScaleToColliderSize] Bare have no SphereCollider!"},
    };
    for (const auto& [type, message] : cases)
    {
        // A new object for each case keeps the colliders added for earlier cases out of this one.
        Engine::GameObject& bare = Object("Bare");
        bare.GetTransform().SetLocalScale({2.0f, 3.0f, 4.0f});
        // A collider of another kind does not count.
        if (type == ColliderType::Sphere)
            bare.AddComponent<Engine::BoxCollider>();
        else
            bare.AddComponent<Engine::SphereCollider>();
        ScaleToColliderSize& tool = Tool(bare, type);
        for (auto operation : {&ScaleToColliderSize::Execute, &ScaleToColliderSize::ExecuteBack})
        {
            // A fresh capture for each operation, so the message logged by Execute cannot satisfy
            // the check for ExecuteBack.
            Engine::LogCapture log;
            (tool.*operation)();
            EXPECT_TRUE(log.Contains(message)) << message;
            EXPECT_EQ(bare.GetTransform().GetLocalScale(), Engine::Vector3(2.0f, 3.0f, 4.0f)) << message;
        }
    }
}

TEST_F(ScaleToColliderSizeTest, CopyToParentAddsTheOffsetBoxToTheParentForBoxesOnly)
{
    Engine::GameObject& cart = Object("Cart");
    Engine::BoxCollider& box = Box("Load", Engine::Vector3(0.0f), Engine::Vector3(2.0f, 1.0f, 3.0f));
    box.SetCenter({0.0f, 0.5f, 0.0f});
    box.GetTransform().SetParent(&cart.GetTransform(), false);
    box.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});

    Tool(box.GetGameObject(), ColliderType::Box).CopyToParent();
    auto* copy = cart.GetComponent<Engine::BoxCollider>();
    ASSERT_NE(copy, nullptr);
    // The child's local position is added to its box's centre: (1, 2, 0) + (0, 0.5, 0) = (1, 2.5,
    // 0).
    EXPECT_EQ(copy->GetCenter(), Engine::Vector3(1.0f, 2.5f, 0.0f));
    EXPECT_EQ(copy->GetSize(), Engine::Vector3(2.0f, 1.0f, 3.0f));

    Engine::GameObject& ball = Object("Ball");
    ball.GetTransform().SetParent(&cart.GetTransform(), false);
    ball.AddComponent<Engine::SphereCollider>();
    Engine::LogCapture log;
    Tool(ball, ColliderType::Sphere).CopyToParent();
    EXPECT_TRUE(log.Contains("[ScaleToColliderSize] Non-box types not ready eat."));
    // The search takes in the cart itself as well as its children. A third box would mean that the
    // sphere had been copied too.
    EXPECT_EQ(cart.GetComponentsInChildren<Engine::BoxCollider>().size(), 2u) << "the load's own box and the copy";
}

} // namespace
