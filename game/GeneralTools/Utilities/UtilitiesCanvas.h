#pragma once
// Mapping of world objects onto camera-facing canvases. Main thread only.

#include "GeneralTools/Utilities/UtilitiesMathTypes.h"

namespace Engine
{
class Canvas;
class Transform;
} // namespace Engine

namespace VLM
{

namespace Utilities
{

// Places a world object on the plane of a canvas seen through a camera: the point planeDistance metres
// along the canvas camera's ray (which starts on its near plane) through the object's screen position.
// A point behind a perspective camera comes out mirrored through the view centre, in front of it. Uses
// the canvas's own world camera whatever its render mode; without one it logs and returns zero.
Vector3 TransformToCanvasSpace(const Engine::Transform& transform, const Engine::Canvas& targetCanvas);

} // namespace Utilities

} // namespace VLM
