// The fixed field-of-view pass on headless Mesa: a 2 m red cube 10 m before a 60-degree camera fills the
// middle sixth of the view; while the pipeline keeps passes' matrices the pass renders it at 20 degrees,
// where it fills more than half, and with the switch off (or for a preview camera) the view is the camera's own.
#include "engine/render/RenderFixture.h"

#include "engine/render/pipeline/CustomFovFeature.h"
#include "engine/render/pipeline/RenderPipeline.h"

#include <cmath>

using namespace Engine;
using RenderTesting::Near;

namespace
{
class CustomFovFeatureTest : public RenderTesting::RenderFixture
{
};
} // namespace

TEST_F(CustomFovFeatureTest, WithTheSwitchOnGameCamerasRenderAtTheFixedFieldOfView)
{
    Camera& camera = MakeCamera();
    camera.SetFieldOfView(60.0f);
    MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, Unlit({1, 0, 0, 1}), 2.0f);
    RenderPipeline& pipeline = _renderer->Pipeline();
    auto& feature = pipeline.AddFeature<CustomFovFeature>(pipeline, FovSettings{20.0f});
    // 40 % of the way from the middle to the right edge: outside the cube at 60 degrees, inside at 20.
    const int x = kSize / 2 + static_cast<int>(0.4f * kSize / 2);
    const int y = kSize / 2;
    struct Case
    {
        const char* Name;
        bool Switch;
        CameraType Type;
        bool Zoomed;
    };
    for (const Case& c :
         {Case{"switch off", false, CameraType::Game, false}, Case{"switch on", true, CameraType::Game, true},
          Case{"a preview camera", true, CameraType::Preview, false},
          Case{"switch off again", false, CameraType::Game, false}})
    {
        SCOPED_TRACE(c.Name);
        pipeline.DontUpdatePerViewMatrices = c.Switch;
        camera.SetCameraType(c.Type);
        feature.pass->camera = nullptr;
        RunFrame();
        const Color32 side = Pixel(x, y);
        EXPECT_TRUE(c.Zoomed ? Near(side, 255, 0, 0) : Near(side, 0, 0, 255))
            << int(side.r) << " " << int(side.g) << " " << int(side.b);
        EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), 255, 0, 0)) << "the middle is the cube either way";
        EXPECT_EQ(feature.pass->camera, c.Zoomed ? &camera : nullptr);
        EXPECT_FLOAT_EQ(camera.FieldOfView(), 60.0f) << "the camera's own setting is untouched";
    }
}

TEST_F(CustomFovFeatureTest, TheChangedProjectionKeepsTheAspectRatio)
{
    const Matrix4x4 original = Perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
    const Matrix4x4 changed = FovPass::ModifyExistingMatrixFOV(original, 20.0f);
    EXPECT_NEAR(changed[1][1], 1.0f / std::tan(10.0f * 0.017453292f), 1e-4f);
    EXPECT_NEAR(changed[1][1] / changed[0][0], original[1][1] / original[0][0], 1e-5f);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            if (!(column == row && column < 2))
            {
                EXPECT_EQ(changed[column][row], original[column][row]) << column << "," << row;
            }
        }
}
