#pragma once

#include <cstdint>

// The three passes of the tick service.
enum class PersistentUpdateType : int32_t
{
    Regular = 0, // every frame
    Fixed = 1,   // every physics step
    Late = 2,    // late in every frame
};
