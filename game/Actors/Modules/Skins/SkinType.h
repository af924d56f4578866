#pragma once
// Which pool of generated skins an actor draws from; serialised as integers.

#include <cstdint>

namespace Velmora::Actors
{
enum class SkinType : int32_t
{
    Regular = 0,
    Police = 1,
};
} // namespace Velmora::Actors
