#pragma once
// Debug drawing of the toolbox: lines that last one frame. Main thread only.

#include "GeneralTools/Utilities/UtilitiesMathTypes.h"

#include "engine/math/Color.h"

namespace Engine
{
class Runtime;
} // namespace Engine

namespace VLM
{

namespace Utilities
{

// Debug drawing

// A line from `position` to `position` + `direction` * `lenght` in `color`, drawn this frame only: a line
// renderer in the active scene (the persistent one before any loads) that is destroyed at the frame's end.
void DrawDirectedLine(Engine::Runtime& runtime, const Vector3& position, const Vector3& direction,
                      const Engine::Color& color, float lenght = 5.0f);

} // namespace Utilities

} // namespace VLM
