#pragma once
// Viewport and frustum tests of points and boxes against a camera. The CameraView overloads without a
// layer mask are plain math for any thread (jobs among them); those taking an engine Camera or the runtime,
// and the masked ones, which cast lines through the physics world, are main thread only.

#include "GeneralTools/Utilities/CameraView.h"
#include "GeneralTools/Utilities/UtilitiesMathTypes.h"

#include "engine/physics/PhysicsContext.h"

namespace Engine
{
class Camera;
class Runtime;
} // namespace Engine

namespace VLM
{

namespace Utilities
{

// Visibility and camera space. A point is in the viewport when its viewport x and y lie strictly
// between the bounds; only the camera overload without offset also asks for a depth >= 0. Each test takes
// an engine Camera or a CameraView (a value copy, for jobs); the overloads taking the runtime use its
// main camera (the enabled one tagged "MainCamera"), and without one they log and answer false.

bool IsVisibleInCamera(const Vector3& point, const CameraView& camera);
bool IsVisibleInCamera(const Vector3& point, const Engine::Camera& camera);
// Accepts -offset < x, y < 1 + offset (a positive offset widens the rectangle); no depth test.
bool IsVisibleInCamera(const Vector3& point, float offset, const CameraView& mainCamera);
bool IsVisibleInCamera(const Vector3& point, float offset, const Engine::Camera& mainCamera);
bool IsVisibleInCamera(Engine::Runtime& runtime, const Vector3& point, float offset = 0.0f);
// Accepts offset < x, y < 1 - offset per axis (a positive offset narrows it); no depth test.
bool IsVisibleInCamera(const Vector3& point, const Vector2& offset, const CameraView& mainCamera);
bool IsVisibleInCamera(const Vector3& point, const Vector2& offset, const Engine::Camera& mainCamera);
bool IsVisibleInCamera(Engine::Runtime& runtime, const Vector3& point, const Vector2& offset);
// The same widening test as the float overload from a bare camera pose and projection.
bool IsVisibleInCameraNative(const Vector3& point, float offset, const Vector3& cameraPosition,
                             const Quaternion& cameraRotation, const Engine::Matrix4x4& projectionMatrix);
// Widens per axis: -offset.x < x < 1 + offset.x, likewise y.
bool IsVisibleInCameraNative(const Vector3& point, const Vector2& offset, const Vector3& cameraPosition,
                             const Quaternion& cameraRotation, const Engine::Matrix4x4& projectionMatrix);
// Cheap view test of an oriented box: its centre, then centre + rot * size / 2, then centre - that corner.
// The other six corners are not looked at.
bool IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot, const CameraView& camera);
bool IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot, const Engine::Camera& camera);
// The same three points, each counting only when a line cast from the camera's position to it hits no
// collider of `layerMask` (triggers as the physics settings say) in the world of the camera's scene, or of
// `context`'s for a CameraView. Needs the physics system.
bool IsBoxVisible(Engine::PhysicsContext context, const Vector3& center, const Vector3& size, const Quaternion& rot,
                  const CameraView& camera, int layerMask);
bool IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot, const Engine::Camera& camera,
                  int layerMask);
// False only when the box lies wholly outside one of the camera's six frustum planes.
bool IsVisible(const Vector3& pos, const Vector3& boundsSize, const CameraView& camera);
bool IsVisible(const Vector3& pos, const Vector3& boundsSize, const Engine::Camera& camera);
bool IsVisible(const Bounds& bounds, const CameraView& camera);
bool IsVisible(const Bounds& bounds, const Engine::Camera& camera);
// A box around `position` from the main camera's screen corners at depths 0 and the screen height (the
// CameraView's pixel size, or the camera's target size: the screen unless it renders into a texture).
Bounds CalculateCameraFrustrumXZBounds(const Vector3& position, const CameraView& mainCamera);
Bounds CalculateCameraFrustrumXZBounds(const Vector3& position, const Engine::Camera& mainCamera);
// An empty box at `position` (logged) without a main camera.
Bounds CalculateCameraFrustrumXZBounds(Engine::Runtime& runtime, const Vector3& position);

} // namespace Utilities

} // namespace VLM
