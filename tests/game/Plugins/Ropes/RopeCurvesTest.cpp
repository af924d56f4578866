// The rope package's curve helpers and its two polyline jobs: lengths (open, looped, transformed),
// walking along a curve with and without kept state (past the end too), sampling at a spacing,
// nearest points to a point and to a ray, keeping two particles at a distance, checked copies;
// corner-cutting smoothing and Ramer-Douglas-Peucker simplification, a negative tolerance refused.
#include "Plugins/Ropes/Curves/Utilities.h"
#include "Plugins/Ropes/Renderers/RamerDouglasPeuckerJob.h"
#include "Plugins/Ropes/Renderers/SmoothPointsJob.h"

#include "engine/core/Log.h"
#include "engine/core/error/ArgumentException.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Engine::Matrix4x4;
using Engine::Vector3;
using Velmora::Cordelle::RamerDouglasPeuckerJob;
using Velmora::Cordelle::SmoothPointsJob;
using Velmora::Cordelle::Utilities;

namespace
{

void ExpectCurveNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Matrix4x4 ScaleBy(float s)
{
    return Engine::TRS(Vector3(0.0f), Engine::Quaternions::Identity, Vector3(s));
}

} // namespace

TEST(RopeCurvesTest, LengthsOfOpenLoopedAndTransformedCurves)
{
    const std::vector<Vector3> corner{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    EXPECT_FLOAT_EQ(Utilities::GetLengthOfCurve(corner), 2.0f);
    EXPECT_FLOAT_EQ(Utilities::GetLengthOfCurve(corner, true), 2.0f + std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(Utilities::GetLengthOfCurve(std::vector<Vector3>{}), 0.0f);
    EXPECT_FLOAT_EQ(Utilities::GetLengthOfCurve(std::vector<Vector3>{{3, 4, 5}}, true), 0.0f);

    const std::vector<Vector3> unit{{0, 0, 0}, {1, 0, 0}};
    EXPECT_FLOAT_EQ(Utilities::GetLengthOfCurve(unit, ScaleBy(2.0f)), 2.0f);
    // Distances along the curve are measured before the transform; only the point found is moved.
    ExpectCurveNear(Utilities::GetPointAlongCurve(unit, ScaleBy(2.0f), 0.5f), {1, 0, 0});
}

TEST(RopeCurvesTest, WalksAlongTheCurveAndStopsOnItsLastPoint)
{
    const std::vector<Vector3> unit{{0, 0, 0}, {1, 0, 0}};
    ExpectCurveNear(Utilities::GetPointAlongCurve(unit, 0.25f), {0.25f, 0, 0});

    int index = 1;
    float covered = 0.0f;
    ExpectCurveNear(Utilities::GetPointAlongCurve(unit, Matrix4x4(1.0f), 5.0f, index, covered), {1, 0, 0});
    EXPECT_EQ(index, 1);

    // Past the end the kept state still describes the last segment, so a shorter distance after it
    // lands on the curve rather than behind its last point.
    const std::vector<Vector3> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    index = 1;
    covered = 0.0f;
    ExpectCurveNear(Utilities::GetPointAlongCurve(line, Matrix4x4(1.0f), 1.5f, index, covered), {1.5f, 0, 0});
    EXPECT_EQ(index, 2);
    EXPECT_FLOAT_EQ(covered, 1.0f);
    ExpectCurveNear(Utilities::GetPointAlongCurve(line, Matrix4x4(1.0f), 9.0f, index, covered), {2, 0, 0});
    ExpectCurveNear(Utilities::GetPointAlongCurve(line, Matrix4x4(1.0f), 1.75f, index, covered), {1.75f, 0, 0});
    ExpectCurveNear(Utilities::GetPointAlongCurve(line, Matrix4x4(1.0f), 2.5f, index, covered), {2, 0, 0});

    // A repeated point is a segment of no length, not a division by zero.
    const std::vector<Vector3> repeated{{0, 0, 0}, {0, 0, 0}, {0, 2, 0}};
    Vector3 p = Utilities::GetPointAlongCurve(repeated, 1.0f);
    ExpectCurveNear(p, {0, 1, 0});
}

TEST(RopeCurvesTest, RefusesCurvesTooShortAndWalkStatesOffTheCurve)
{
    const std::vector<Vector3> single{{0, 0, 0}};
    try
    {
        Utilities::GetPointAlongCurve(single, 0.0f);
        FAIL() << "a single point was walked";
    }
    catch (const Engine::ArgumentException& e)
    {
        EXPECT_EQ(e.ParamName(), "curve");
    }
    const std::vector<Vector3> unit{{0, 0, 0}, {1, 0, 0}};
    for (int bad : {0, 2, -1})
    {
        int index = bad;
        float covered = 0.0f;
        EXPECT_THROW(Utilities::GetPointAlongCurve(unit, Matrix4x4(1.0f), 0.5f, index, covered),
                     Engine::ArgumentOutOfRangeException)
            << bad;
    }
}

TEST(RopeCurvesTest, SamplesAtASpacingUntilTheResultIsFull)
{
    const std::vector<Vector3> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    std::vector<Vector3> five(5);
    Utilities::GetPointsAlongCurve(line, 0.5f, five);
    for (int i = 0; i < 5; ++i)
        ExpectCurveNear(five[static_cast<size_t>(i)], {0.5f * static_cast<float>(i), 0, 0});
    std::vector<Vector3> seven(7);
    Utilities::GetPointsAlongCurve(line, 0.5f, seven);
    ExpectCurveNear(seven[5], {2, 0, 0});
    ExpectCurveNear(seven[6], {2, 0, 0});
    std::vector<Vector3> scaled(3);
    Utilities::GetPointsAlongCurve(line, ScaleBy(3.0f), 1.0f, scaled);
    ExpectCurveNear(scaled[1], {3, 0, 0});
    ExpectCurveNear(scaled[2], {6, 0, 0});
}

TEST(RopeCurvesTest, NearestPointsToAPointAndToARay)
{
    const std::vector<Vector3> curve{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {2, 0, 0}};
    Utilities::ClosestPoint tie = Utilities::GetClosestPoint(curve, Vector3(2, 1, 0));
    EXPECT_EQ(tie.Index, 1); // the later equal point does not win
    EXPECT_FLOAT_EQ(tie.Distance, 1.0f);
    Utilities::ClosestPoint far = Utilities::GetClosestPoint(curve, Vector3(7, 4, 0));
    EXPECT_EQ(far.Index, 2);
    EXPECT_FLOAT_EQ(far.Distance, 5.0f);
    EXPECT_EQ(Utilities::GetClosestPoint(std::vector<Vector3>{}, Vector3(0.0f)).Index, -1);

    // A ray running along z at x = 3.9, 1 m above: the point at x = 4 is nearest its line, 5 m behind.
    Engine::Ray ray;
    ray.origin = {3.9f, 1.0f, 5.0f};
    ray.direction = {0.0f, 0.0f, 2.0f}; // not unit: it is normalised for the measure
    Utilities::ClosestPoint hit = Utilities::GetClosestPoint(curve, ray);
    EXPECT_EQ(hit.Index, 2);
    EXPECT_NEAR(hit.Distance, std::sqrt(0.01f + 1.0f), 1e-5f);
    EXPECT_NEAR(hit.DistanceAlongRay, -5.0f, 1e-5f);
}

TEST(RopeCurvesTest, KeepsTwoParticlesAtADistance)
{
    Vector3 a{0, 0, 0};
    Vector3 b{2, 0, 0};
    Utilities::KeepAtDistance(a, b, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(Engine::Distance(a, b), 1.0f);
    ExpectCurveNear(a, {0.5f, 0, 0});
    a = {0, 0, 0};
    b = {2, 0, 0};
    Utilities::KeepAtDistance(a, b, 1.0f, 1.0f);
    ExpectCurveNear(a, b);
    Vector3 c{1, 1, 1};
    Vector3 d = c;
    Utilities::KeepAtDistance(c, d, 1.0f, 0.5f); // no direction: nothing moves, nothing turns NaN
    ExpectCurveNear(c, {1, 1, 1});
    ExpectCurveNear(d, {1, 1, 1});
}

TEST(RopeCurvesTest, CopiesRefuseRangesOutsideTheirBuffers)
{
    Engine::NativeList<Vector3> src(4);
    for (int i = 0; i < 4; ++i)
        src.Add(Vector3(static_cast<float>(i)));
    std::vector<Vector3> dst(3, Vector3(-1.0f));
    EXPECT_TRUE(Utilities::CopySafe<Vector3>(src.AsSpan(), 1, dst, 1, 2));
    ExpectCurveNear(dst[0], Vector3(-1.0f));
    ExpectCurveNear(dst[1], Vector3(1.0f));
    ExpectCurveNear(dst[2], Vector3(2.0f));

    Engine::LogCapture log;
    EXPECT_FALSE(Utilities::CopyTo<Vector3>(src.AsSpan(), dst));
    EXPECT_FALSE(Utilities::CopySafe<Vector3>(src.AsSpan(), 3, dst, 0, 2));
    EXPECT_TRUE(log.Contains("[Utilities]"));
    ExpectCurveNear(dst[0], Vector3(-1.0f));
    Engine::NativeArray<Vector3> wide(5);
    EXPECT_TRUE(Utilities::CopyTo<Vector3>(src.AsSpan(), wide.AsSpan()));
    ExpectCurveNear(wide[3], Vector3(3.0f));
    src.Dispose();
    wide.Dispose();
}

TEST(RopeCurvesTest, SmoothingCutsCornersToTheExpectedLength)
{
    EXPECT_EQ(SmoothPointsJob::SmoothedLength(11, 3), 81);
    EXPECT_EQ(SmoothPointsJob::SmoothedLength(2, 1), 3);
    EXPECT_EQ(SmoothPointsJob::SmoothedLength(5, 0), 5);
    EXPECT_EQ(SmoothPointsJob::SmoothedLength(0, 3), 0);

    const std::vector<Vector3> two{{0, 0, 0}, {4, 0, 0}};
    std::vector<Vector3> out(3);
    SmoothPointsJob{two, out, 1, Matrix4x4(1.0f)}.Execute();
    ExpectCurveNear(out[0], {0, 0, 0});
    ExpectCurveNear(out[1], {1, 0, 0});
    ExpectCurveNear(out[2], {3, 0, 0});

    // Into local space first: a parent 10 m along x.
    const Matrix4x4 worldToLocal =
        Engine::InverseMatrix(Engine::TRS(Vector3(10, 0, 0), Engine::Quaternions::Identity, Vector3(1.0f)));
    const std::vector<Vector3> corner{{10, 0, 0}, {14, 0, 0}, {14, 4, 0}};
    std::vector<Vector3> smooth(SmoothPointsJob::SmoothedLength(3, 2));
    SmoothPointsJob{corner, smooth, 2, worldToLocal}.Execute();
    ASSERT_EQ(smooth.size(), 9u);
    // Worked by hand: the first pass gives (0,0) (1,0) (3,0) (4,1) (4,3), the second cuts those again.
    const std::vector<Vector3> expected{{0, 0, 0},         {0.25f, 0, 0},     {0.75f, 0, 0}, {1.5f, 0, 0}, {2.5f, 0, 0},
                                        {3.25f, 0.25f, 0}, {3.75f, 0.75f, 0}, {4, 1.5f, 0},  {4, 2.5f, 0}};
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectCurveNear(smooth[i], expected[i]);

    // Too small an output (more particles than the renderer was sized for) is left alone.
    std::vector<Vector3> small(4, Vector3(-7.0f));
    SmoothPointsJob{corner, small, 1, Matrix4x4(1.0f)}.Execute();
    ExpectCurveNear(small[0], Vector3(-7.0f));
}

TEST(RopeCurvesTest, SimplificationKeepsTheEndsAndPointsBeyondTheTolerance)
{
    Engine::JobSystem jobs(1);
    struct Case
    {
        std::vector<Vector3> Input;
        float Tolerance;
        std::vector<Vector3> Kept;
    };
    const std::vector<Case> cases{
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0.0f, {{0, 0, 0}, {3, 0, 0}}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}}, 0.5f, {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}}, 2.0f, {{0, 0, 0}, {4, 0, 0}}},
        // Two equal maxima: the first is kept; from it the rest lie 0.63 off, the last then 1 off.
        {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}},
         0.5f,
         {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}},
        {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, 0.9f, {{0, 0, 0}, {1, 1, 0}, {4, 0, 0}}},
        {{{5, 5, 5}}, 0.0f, {}},
    };
    for (size_t c = 0; c < cases.size(); ++c)
    {
        Engine::NativeList<Vector3> output(0);
        output.Add(Vector3(-1.0f)); // appended to, not replaced
        RamerDouglasPeuckerJob job{cases[c].Input, output, cases[c].Tolerance};
        job.Schedule(jobs).Complete();
        ASSERT_EQ(output.Length(), static_cast<int>(cases[c].Kept.size()) + 1) << "case " << c;
        for (size_t i = 0; i < cases[c].Kept.size(); ++i)
            ExpectCurveNear(output[static_cast<int>(i) + 1], cases[c].Kept[i]);
        output.Dispose();
    }

    Engine::LogCapture log;
    Engine::NativeList<Vector3> output(0);
    const std::vector<Vector3> bent{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    RamerDouglasPeuckerJob negative{bent, output, -0.1f};
    negative.Schedule(jobs).Complete();
    negative.Execute();
    EXPECT_EQ(output.Length(), 0);
    EXPECT_TRUE(log.Contains("[RamerDouglasPeuckerJob]"));
    output.Dispose();
}
