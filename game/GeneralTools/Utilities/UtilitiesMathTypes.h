#pragma once
// The engine math names the themed Utilities headers speak in, reachable as Utilities::Vector3 and so on.

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace VLM
{

namespace Utilities
{

using Vector2 = Engine::Vector2;
using Vector3 = Engine::Vector3;
using Vector2Int = Engine::Vector2Int;
using Quaternion = Engine::Quaternion;
using Bounds = Engine::Bounds;

} // namespace Utilities

} // namespace VLM
