#pragma once

#include <cstdint>

// What kind of thing a dropping hit.
enum class PoopableType : int32_t
{
    Default = 0,
    Actor = 1,
    Vehicle = 2,
    Statue = 3,
};
