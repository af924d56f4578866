#pragma once
// Colour text as UI data writes it: "#RRGGBB" or "#RRGGBBAA" (hex digits, any case).
// Pure functions, any thread.

#include "engine/math/Color.h"

#include <string_view>

namespace Engine
{

class ColorUtility
{
public:
    // False (and `color` untouched) for anything but a '#' and six or eight hex digits.
    static bool TryParseHex(std::string_view text, Color& color);
};

} // namespace Engine
