#pragma once
// What the toolbox's visibility tests read of a camera: its world-to-camera and projection matrices and
// its pixel size. Callers fill it from the camera they test against (for now by hand, or with FromPose).
// Matrices follow the engine's convention (view space +Z forward, clip depth 0..w). A plain value; any thread.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace VLM
{

struct CameraView
{
    Engine::Matrix4x4 WorldToCamera{1.0f};
    Engine::Matrix4x4 Projection{1.0f};
    Engine::Vector2 PixelSize{1.0f, 1.0f}; // pixels, width and height

    // A camera at `position` turned by `rotation` (unit scale).
    static CameraView FromPose(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                               const Engine::Matrix4x4& projection, const Engine::Vector2& pixelSize);

    Engine::Vector3 Position() const;
    Engine::Vector3 Forward() const;
    Engine::Matrix4x4 ViewProjection() const { return Projection * WorldToCamera; }

    // x and y from 0 at the left/bottom edge to 1 at the right/top edge; z the depth in front of the camera
    // in metres (negative behind it).
    Engine::Vector3 WorldToViewportPoint(const Engine::Vector3& worldPoint) const;
    // `screenPoint` x and y in pixels, z the depth in front of the camera in metres.
    Engine::Vector3 ScreenToWorldPoint(const Engine::Vector3& screenPoint) const;
};

} // namespace VLM
