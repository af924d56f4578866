#pragma once
// Bakes a colour gradient into a 128 x 1 texture (16-bit float RGBA, linear, clamped, bilinear, no mips) for
// shaders to look up. One shared sample buffer serves every bake; the texture belongs to the caller. Main
// thread only.

#include "engine/math/Gradient.h"
#include "engine/render/assets/Texture2D.h"

#include <memory>

namespace Engine
{

class GradientTexture
{
public:
    GradientTexture() = delete;

    static constexpr int Width = 128;

    static std::shared_ptr<Texture2D> BakeGradient(const Gradient& gradient);
    // Bakes into `texture`, which is replaced by a new one when it is missing or not 128 pixels wide.
    static void BakeGradient(const Gradient& gradient, std::shared_ptr<Texture2D>& texture);
};

} // namespace Engine
