/*
 * Checks MoveData::IsParallelToSurface against a table of surface normals, paw yaws and
 * thresholds, on plain data without a running engine.
 */
#include "Player/LocomotionSystem/MoveData.h"

#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

using namespace Engine;
using Velmora::VR::Locomotion::MoveData;

TEST(MoveDataTest, AParallelPawHasItsRightAxisAlongTheSurfaceNormal)
{
    struct Case
    {
        Vector3 normal;
        float yawDegrees;
        float threshold;
        bool parallel;
    };
    // A wall facing +X: an unturned paw's right axis points straight into its normal.
    for (const Case& c :
         {Case{{1, 0, 0}, 0.0f, 0.9f, true}, Case{{1, 0, 0}, 90.0f, 0.9f, false}, Case{{1, 0, 0}, 59.0f, 0.5f, true},
          Case{{1, 0, 0}, 61.0f, 0.5f, false}, Case{{-1, 0, 0}, 180.0f, 0.999f, true},
          Case{{0, 1, 0}, 0.0f, 0.0f, true}, Case{{0, 1, 0}, 0.0f, 0.01f, false}})
    {
        MoveData data;
        data.normal = c.normal;
        // The yaw turns the right axis away from +X, so its dot product with a +X normal is
        // cos(yaw): 59 degrees gives 0.515 and passes 0.5, 61 gives 0.485 and fails. The
        // zero-threshold row shows that equality passes.
        data.realHandTransform.rotation = AngleAxis(c.yawDegrees, Vector3(0, 1, 0));
        EXPECT_EQ(data.IsParallelToSurface(c.threshold), c.parallel)
            << "yaw " << c.yawDegrees << " threshold " << c.threshold;
    }
}
