/*
 * Converts points between world, viewport and pixel space with the two stored matrices. Nothing is
 * cached: Position, Forward and ScreenToWorldPoint invert a matrix at every call, so a changed
 * field counts from the next call on.
 */
#include "GeneralTools/Utilities/CameraView.h"

namespace VLM
{

CameraView CameraView::FromPose(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                const Engine::Matrix4x4& projection, const Engine::Vector2& pixelSize)
{
    CameraView view;
    // The pose matrix leads from camera to world, so its inverse is the one to store.
    view.WorldToCamera = Engine::InverseMatrix(Engine::TRS(position, rotation, Engine::Vectors::One));
    view.Projection = projection;
    view.PixelSize = pixelSize;
    return view;
}

Engine::Vector3 CameraView::Position() const
{
    return Engine::MultiplyPoint(Engine::InverseMatrix(WorldToCamera), Engine::Vectors::Zero);
}

Engine::Vector3 CameraView::Forward() const
{
    return Engine::Normalize(Engine::MultiplyVector(Engine::InverseMatrix(WorldToCamera), Engine::Vectors::Forward));
}

Engine::Vector3 CameraView::WorldToViewportPoint(const Engine::Vector3& worldPoint) const
{
    Engine::Vector4 viewPoint = WorldToCamera * Engine::Vector4(worldPoint, 1.0f);
    Engine::Vector4 clip = Projection * viewPoint;
    // Maps -1..1 to 0..1: clip.x = 0 gives 0.5 and clip.x = clip.w gives 1. The depth comes from
    // view space because clip depth is not in metres.
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, viewPoint.z};
}

Engine::Vector3 CameraView::ScreenToWorldPoint(const Engine::Vector3& screenPoint) const
{
    // For a width of 1920, pixel 480 gives 480 / 1920 * 2 - 1 = -0.5.
    float ndcX = screenPoint.x / PixelSize.x * 2.0f - 1.0f;
    float ndcY = screenPoint.y / PixelSize.y * 2.0f - 1.0f;
    Engine::Matrix4x4 inverseProjection = Engine::InverseMatrix(Projection);
    auto unproject = [&](float clipDepth)
    {
        Engine::Vector4 p = inverseProjection * Engine::Vector4(ndcX, ndcY, clipDepth, 1.0f);
        return Engine::Vector3(p) / p.w;
    };
    // The pixel's line of sight between the near and far planes, followed to the asked depth; this holds for
    // perspective (a line through the eye) and orthographic projections alike.
    Engine::Vector3 nearPoint = unproject(0.0f);
    Engine::Vector3 farPoint = unproject(1.0f);
    // With the near point at z = 1 and the far point at z = 101, a depth of 11 gives t = 0.1.
    // Depths outside the planes extend the same line.
    float t = (screenPoint.z - nearPoint.z) / (farPoint.z - nearPoint.z);
    Engine::Vector3 viewPoint = nearPoint + (farPoint - nearPoint) * t;
    return Engine::MultiplyPoint(Engine::InverseMatrix(WorldToCamera), viewPoint);
}

} // namespace VLM
