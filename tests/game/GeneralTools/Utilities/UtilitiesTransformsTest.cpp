/*
 * Checks two pose helpers: scaling a transform about a pivot, and moving a transform so that a
 * chosen anchor lands on a target. Transforms are made in the persistent scene, and the results
 * are compared within a small tolerance where arithmetic is involved. Alignment comes in a form
 * that only computes the pose and a Set form that applies it, and one test runs them in that order
 * to show that they agree.
 */
#include "GeneralTools/Utilities/UtilitiesTransforms.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
namespace Utilities = VLM::Utilities;

namespace
{
class UtilitiesTransformsTest : public TestSupport::RuntimeFixture
{
protected:
    // The scene's game object owns the transform, so callers hold plain references. Without a
    // parent, local and world poses are the same.
    Transform& Make(const char* name, Transform* parent = nullptr)
    {
        return PersistentScene().CreateGameObject(name, parent).GetTransform();
    }
};

void ExpectPositionNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

void ExpectSameRotation(const Quaternion& expected, const Quaternion& actual)
{
    // A quaternion and its negative describe the same rotation, so for unit inputs a dot product
    // of 1 or -1 counts as a match, hence the absolute value.
    EXPECT_NEAR(1.0f, std::fabs(Engine::Dot(expected, actual)), 1e-5f);
}
} // namespace

TEST_F(UtilitiesTransformsTest, ScaleAroundMovesTheTargetAlongItsOffsetFromThePivot)
{
    struct Case
    {
        Vector3 position;
        Vector3 scale;
        bool withPivot;
        Vector3 pivot;
        Vector3 newScale;
        Vector3 expectedPosition;
    };
    // The offset from the pivot is multiplied by new x scale over old x scale. In the first case
    // the offset 2 - 1 = 1 is doubled, giving 1 + 2 = 3; in the second the ratio is 1 / 2, so 4
    // becomes 2.
    for (const Case& c : {
             // Doubling about a pivot doubles the offset from it.
             Case{{2, 0, 0}, {1, 1, 1}, true, {1, 0, 0}, {2, 2, 2}, {3, 0, 0}},
             // Only the x scales count, whatever y and z do.
             Case{{0, 4, 0}, {2, 1, 1}, true, {0, 0, 0}, {1, 9, 9}, {0, 2, 0}},
             // No pivot: the target scales in place.
             Case{{5, 5, 5}, {1, 1, 1}, false, {}, {3, 3, 3}, {5, 5, 5}},
         })
    {
        Transform& target = Make("Target");
        Transform& pivot = Make("Pivot");
        target.SetLocalPosition(c.position);
        target.SetLocalScale(c.scale);
        pivot.SetLocalPosition(c.pivot);
        Utilities::ScaleAround(target, c.withPivot ? &pivot : nullptr, c.newScale);
        EXPECT_EQ(c.newScale, target.GetLocalScale());
        ExpectPositionNear(c.expectedPosition, target.GetLocalPosition());
    }
}

TEST_F(UtilitiesTransformsTest, ScaleAroundFromZeroScaleKeepsAFinitePosition)
{
    Engine::LogCapture log;
    Transform& target = Make("Flat");
    Transform& pivot = Make("Pivot");
    target.SetLocalPosition({2, 0, 0});
    target.SetLocalScale({0, 1, 1});
    // The old x scale of 0 leaves no ratio to move by. The new scale is still applied, the
    // position stays exactly as it was, and a message is logged.
    Utilities::ScaleAround(target, &pivot, {1, 1, 1});
    EXPECT_EQ(Vector3(1, 1, 1), target.GetLocalScale());
    EXPECT_EQ(Vector3(2, 0, 0), target.GetLocalPosition());
    EXPECT_TRUE(log.Contains("[Utilities] ScaleAround"));
}

TEST_F(UtilitiesTransformsTest, AlignByAnchorPutsTheAnchorOnTheTarget)
{
    // A pickup whose grip point is a turned child away from its origin.
    Transform& pickup = Make("Pickup");
    pickup.SetPositionAndRotation({1, 2, 3}, Engine::Euler(10, 40, 0));
    // The grip is a child, so it can reach the paw only by the pickup moving. Its turn and offset
    // both matter: the pickup's rotation has to be solved first for the offset to point the right
    // way.
    Transform& grip = Make("Grip", &pickup);
    grip.SetLocalPosition({0.3f, -0.2f, 0.5f});
    grip.SetLocalRotation(Engine::Euler(0, 90, 20));
    Transform& paw = Make("Paw");
    paw.SetPositionAndRotation({-4, 1, 7}, Engine::Euler(30, -60, 5));

    Vector3 position;
    Quaternion rotation;
    // The pose written to position and rotation is the pickup's, not the grip's.
    Utilities::AlignTransformByAnchor(pickup, grip, paw, position, rotation);
    // Nothing moved yet.
    EXPECT_EQ(Vector3(1, 2, 3), pickup.GetPosition());

    Utilities::AlignTransformByAnchorSet(pickup, grip, paw);
    ExpectPositionNear(position, pickup.GetPosition());
    ExpectSameRotation(rotation, pickup.GetRotation());
    ExpectPositionNear(paw.GetPosition(), grip.GetPosition());
    ExpectSameRotation(paw.GetRotation(), grip.GetRotation());
    // The grip's local pose is untouched.
    ExpectPositionNear({0.3f, -0.2f, 0.5f}, grip.GetLocalPosition());
}

TEST_F(UtilitiesTransformsTest, AlignByItselfGivesTheTargetPose)
{
    Transform& body = Make("Body");
    body.SetPositionAndRotation({3, 0, -1}, Engine::Euler(0, 70, 0));
    Vector3 targetPos(9, 8, 7);
    Quaternion targetRot = Engine::Euler(45, 0, 30);
    Vector3 position;
    Quaternion rotation;
    // A body that is its own anchor has no offset to make up for, so the answer is the target
    // pose, whatever pose the body starts from. This overload takes the target as a position and
    // rotation instead of a transform.
    Utilities::AlignTransformByAnchor(body, body, targetPos, targetRot, position, rotation);
    ExpectPositionNear(targetPos, position, 1e-5f);
    ExpectSameRotation(targetRot, rotation);
}
