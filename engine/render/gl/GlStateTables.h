#pragma once
// Render-state enums in GL terms: depth and stencil comparisons, stencil operations and blend
// factors, as the values GL takes. The renderer's own code; main thread.

#include "engine/render/assets/RenderState.h"

#include <cstdint>

namespace Engine
{

class GlStateTables
{
public:
    GlStateTables() = delete;
    static uint32_t Compare(CompareFunction f);
    static uint32_t Stencil(StencilOp op);
    static uint32_t Blend(BlendMode mode);
};

} // namespace Engine
