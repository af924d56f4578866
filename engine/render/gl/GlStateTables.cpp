/*
 * Translates comparison, stencil and blend enums into GL constants for
 * RenderBackend::ApplyRenderState. Each lookup is a plain switch without state, and a value that
 * matches no case falls through to the return after it.
 */
#include "engine/render/gl/GlStateTables.h"

#include <epoxy/gl.h>

namespace Engine
{

uint32_t GlStateTables::Compare(CompareFunction f)
{
    switch (f)
    {
    case CompareFunction::Never:
        return GL_NEVER;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::LessEqual:
        return GL_LEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::NotEqual:
        return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
        return GL_GEQUAL;
    // Disabled has to pass everything, because ApplyRenderState leaves the depth test enabled and
    // relies on this function to neutralise it.
    case CompareFunction::Disabled:
    case CompareFunction::Always:
        break;
    }
    return GL_ALWAYS;
}

uint32_t GlStateTables::Stencil(StencilOp op)
{
    switch (op)
    {
    case StencilOp::Zero:
        return GL_ZERO;
    case StencilOp::Replace:
        return GL_REPLACE;
    // The saturating pair stops at the ends of the range, the wrapping pair goes round: in an
    // 8-bit stencil buffer, 255 plus one stays 255 here and becomes 0 with IncrementWrap.
    case StencilOp::IncrementSaturate:
        return GL_INCR;
    case StencilOp::DecrementSaturate:
        return GL_DECR;
    case StencilOp::Invert:
        return GL_INVERT;
    case StencilOp::IncrementWrap:
        return GL_INCR_WRAP;
    case StencilOp::DecrementWrap:
        return GL_DECR_WRAP;
    case StencilOp::Keep:
        break;
    }
    return GL_KEEP;
}

uint32_t GlStateTables::Blend(BlendMode mode)
{
    switch (mode)
    {
    case BlendMode::Zero:
        return GL_ZERO;
    case BlendMode::One:
        return GL_ONE;
    case BlendMode::DstColor:
        return GL_DST_COLOR;
    case BlendMode::SrcColor:
        return GL_SRC_COLOR;
    case BlendMode::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendMode::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendMode::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendMode::DstAlpha:
        return GL_DST_ALPHA;
    case BlendMode::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    // For colour this factor is the smaller of source alpha and one minus destination alpha: 0.8
    // over 0.6 gives 0.4. For alpha it is 1.
    case BlendMode::SrcAlphaSaturate:
        return GL_SRC_ALPHA_SATURATE;
    case BlendMode::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

} // namespace Engine
