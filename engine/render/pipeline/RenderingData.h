#pragma once
// What a pass gets about the camera being rendered: the camera, its view and projection
// (engine convention), viewport, what it sees (renderers and draw group commands), and the frame
// counter. Filled by the RenderSystem per camera; valid during that camera's rendering only.

#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/render/pipeline/CullingResults.h"

#include <cstdint>

namespace Engine
{

class Camera;
struct DrawGroupPass;

struct RenderingData
{
    Camera* TargetCamera = nullptr;
    Matrix4x4 View{1.0f};
    Matrix4x4 Projection{1.0f};
    Rect PixelRect;
    CullingResults* Culling = nullptr;
    // The camera's pass of the instanced draw groups: a pass draws their commands with its own passes
    // or material through RenderContext::DrawDrawGroups (an outline of what the groups draw).
    DrawGroupPass* DrawGroups = nullptr;
    uint64_t Frame = 0;
    // Stereo views; this renderer always draws one.
    int XrViewCount = 0;
};

} // namespace Engine
