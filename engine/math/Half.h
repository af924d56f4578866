#pragma once
// IEEE 754 binary16 conversion: rounding to the nearest half, ties to even; beyond the half range
// gives infinity, NaN stays NaN (quiet). Used by compressed vertex formats. Pure; any thread.

#include <cstdint>

namespace Engine
{

class Half
{
public:
    static uint16_t FromFloat(float value);
    static float ToFloat(uint16_t bits);
};

} // namespace Engine
