#pragma once
// Helpers on paint textures. ClearRenderTexture fills a paint texture's colour with `clearColor` and
// its depth with 1 at once, outside any camera, and leaves the pipeline's current target as it was.
// Does nothing without a renderer. Main thread only.

#include "engine/math/Color.h"

#include <memory>

namespace Engine
{
class RenderTexture;
class Runtime;
} // namespace Engine

namespace Velmora::TexturePainter
{

class PaintingUtils
{
public:
    PaintingUtils() = delete;
    static void ClearRenderTexture(Engine::Runtime& runtime,
                                   const std::shared_ptr<Engine::RenderTexture>& renderTexture,
                                   const Engine::Color& clearColor);
};

} // namespace Velmora::TexturePainter
