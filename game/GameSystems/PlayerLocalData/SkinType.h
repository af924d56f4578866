#pragma once
// The bird's selectable skins, stored by number in the player record.

#include <cstdint>

enum class SkinType : int32_t
{
    Default = 0,
    Gold = 1,
};
