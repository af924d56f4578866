/*
 * Checks splines whose shapes are simple enough to work out by hand: straight lines along z and a
 * square in the xz plane. The helpers build knots whose tangents are offsets from the knot's
 * position, and the tests then ask for lengths, positions, nearest points and change events. The
 * last test asks the same of a container under a moved and turned transform.
 */
#include "platform/splines/Spline.h"
#include "platform/splines/SplineContainer.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using Platform::BezierKnot;
using Platform::Spline;

namespace
{
// A knot whose tangents point a third of the way to its neighbours along z, so the curves are straight.
BezierKnot StraightKnot(Vector3 position, float handle)
{
    BezierKnot knot;
    knot.Position = position;
    knot.TangentIn = {0.0f, 0.0f, -handle};
    knot.TangentOut = {0.0f, 0.0f, handle};
    return knot;
}

// With handles of a third, a line of length 9 has control points at 0, 3, 6 and 9. Even spacing
// makes the curve parameter proportional to distance.
Spline StraightLine(float length)
{
    return Spline({StraightKnot({0, 0, 0}, length / 3.0f), StraightKnot({0, 0, length}, length / 3.0f)}, false);
}

// A square of side 10 with straight sides: knots face along their side, handles a third of it.
Spline Square(bool closed)
{
    std::vector<BezierKnot> knots;
    const Vector3 corners[] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        // For i = 3 the next corner wraps to 0. Adding 3 instead of subtracting 1 keeps the
        // previous index from going negative: i = 0 gives 3.
        const Vector3 next = corners[(i + 1) % 4];
        const Vector3 previous = corners[(i + 3) % 4];
        BezierKnot knot;
        knot.Position = corners[i];
        knot.TangentOut = (next - corners[i]) / 3.0f;
        knot.TangentIn = (previous - corners[i]) / 3.0f;
        knots.push_back(knot);
    }
    // The open square keeps the handles on its end knots that face the missing side; they belong
    // to no curve there.
    return Spline(knots, closed);
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST(SplineTest, LengthCountsTheClosingCurveOnlyWhenClosed)
{
    EXPECT_NEAR(StraightLine(7.0f).GetLength(), 7.0f, 1e-3f);
    const Spline open = Square(false);
    const Spline closed = Square(true);
    EXPECT_EQ(open.CurveCount(), 3);
    EXPECT_EQ(closed.CurveCount(), 4);
    // Three sides of 10 when open, and the fourth only when closed.
    EXPECT_NEAR(open.GetLength(), 30.0f, 1e-2f);
    EXPECT_NEAR(closed.GetLength(), 40.0f, 1e-2f);
}

TEST(SplineTest, EvaluationRunsByArcLength)
{
    // Uneven handles make the curve parameter run unevenly along the line; t must still be distance.
    Spline line({StraightKnot({0, 0, 0}, 9.0f), StraightKnot({0, 0, 10}, 0.5f)}, false);
    // The last case lies beyond the end and must clamp to the final knot.
    struct Case
    {
        float T;
        Vector3 Position;
    } cases[] = {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, 2.5f}}, {0.5f, {0, 0, 5}}, {1.0f, {0, 0, 10}}, {2.0f, {0, 0, 10}}};
    for (const Case& c : cases)
        ExpectNear(line.EvaluatePosition(c.T), c.Position, 0.05f);
    // 0.375 of the 40 units around is 15: the whole first side and half of the second, which runs
    // along +x at z = 10.
    ExpectNear(Square(true).EvaluatePosition(0.375f), {5, 0, 10}, 0.05f);
    ExpectNear(Square(true).EvaluateTangent(0.375f), {1, 0, 0});
}

TEST(SplineTest, NearestPointFindsTheClosestSpot)
{
    const Spline square = Square(true);
    // The closest side is the one at x = 10. From (10, 0, 4) the query is off by (2, 3, 0), which
    // gives the distance of sqrt(13).
    const Spline::NearestPoint nearest = square.GetNearestPoint({12.0f, 3.0f, 4.0f});
    ExpectNear(nearest.Point, {10, 0, 4}, 0.02f);
    EXPECT_NEAR(nearest.Distance, std::sqrt(13.0f), 0.02f);
    // T has to be in the same distance-based measure that EvaluatePosition takes, so feeding it
    // back returns the same spot.
    ExpectNear(square.EvaluatePosition(nearest.T), nearest.Point, 0.02f);
}

TEST(SplineTest, EditsRaiseChangedAndRefreshTheLength)
{
    Spline line = StraightLine(5.0f);
    // Asked before the edits so that a length remembered from here would show up as stale below.
    EXPECT_NEAR(line.GetLength(), 5.0f, 1e-3f);
    std::vector<std::pair<int, Spline::Modification>> seen;
    EventConnection connection = Spline::Changed().Subscribe(
        [&](const Spline& spline, int index, Spline::Modification modification)
        {
            // Changed is shared by all splines, so the handler keeps only events from this one.
            if (&spline == &line)
                seen.emplace_back(index, modification);
        });
    // The knots' z values go from 0, 5 to 0, 5, 8, then -2, 5, 8, then -2, 8, hence the length of
    // 10.
    line.Add(StraightKnot({0, 0, 8}, 1.0f));
    line.SetKnot(0, StraightKnot({0, 0, -2}, 1.0f));
    line.RemoveAt(1);
    EXPECT_NEAR(line.GetLength(), 10.0f, 1e-2f);
    line.SetClosed(true);
    line.SetKnot(9, BezierKnot{}); // out of range: refused, no event
    // Closing concerns the spline as a whole and reports index -1; the knot edits report the index
    // they touched.
    const std::vector<std::pair<int, Spline::Modification>> expected = {{2, Spline::Modification::KnotInserted},
                                                                        {0, Spline::Modification::KnotModified},
                                                                        {1, Spline::Modification::KnotRemoved},
                                                                        {-1, Spline::Modification::ClosedModified}};
    EXPECT_EQ(seen, expected);
    // The closing curve overshoots both ends, since the handles point away from each other.
    EXPECT_GT(line.GetLength(), 20.0f);
}

class SplineContainerTest : public TestSupport::RuntimeFixture
{
};

TEST_F(SplineContainerTest, QueriesAreInWorldSpace)
{
    GameObject& go = PersistentScene().CreateGameObject("Road");
    auto* container = go.AddComponent<Platform::SplineContainer>();
    container->AddSpline(StraightLine(10.0f));
    // A turn of 90 degrees about y takes local +z to world +x, so the middle at local (0, 0, 5)
    // lands on (105, 0, 0). The transform changes after the spline was added, and the queries must
    // follow it.
    go.GetTransform().SetPositionAndRotation({100, 0, 0}, Euler(0, 90, 0));
    ExpectNear(container->EvaluatePosition(0.5f), {105, 0, 0});
    ExpectNear(container->EvaluateTangent(0.5f), {1, 0, 0});
    // The offset from the line is (0, 2, 1), so the distance is sqrt(5).
    const Spline::NearestPoint nearest = container->GetNearestPoint({103, 2, 1});
    ExpectNear(nearest.Point, {103, 0, 0}, 0.02f);
    EXPECT_NEAR(nearest.Distance, std::sqrt(5.0f), 0.02f);
}
