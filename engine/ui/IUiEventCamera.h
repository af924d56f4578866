#pragma once
// The camera a camera-space or world-space canvas is seen through, as the UI needs it: rays
// through screen points and the projection of world points to the screen (pixels, origin bottom
// left). The renderer supplies one for its cameras; the UI never touches a graphics API.
// Main thread only.

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace Engine
{

class IUiEventCamera
{
public:
    virtual ~IUiEventCamera() = default;
    virtual Ray ScreenPointToRay(const Vector2& screenPoint) const = 0;
    // z is the distance in front of the camera (negative behind it).
    virtual Vector3 WorldToScreenPoint(const Vector3& worldPoint) const = 0;
    // The world point at viewport (x, y in 0..1) and z metres in front of the camera.
    virtual Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const = 0;
};

} // namespace Engine
