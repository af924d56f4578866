#pragma once
// The kinds of paintable props; emitters and weapons paint only the kinds they accept.

#include <cstdint>
#include <span>
#include <utility>

enum class GenericPaintableType : int32_t
{
    Banner = 0,
    Graffiti = 1,
};

std::span<const std::pair<GenericPaintableType, const char*>> EnumNames(GenericPaintableType);
