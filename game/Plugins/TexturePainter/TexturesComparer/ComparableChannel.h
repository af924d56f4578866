#pragma once
// Which byte of a pixel a comparer reads: SingleChannel for one-byte pixels, R/G/B/A for one of the
// four bytes of an RGBA pixel (ComparerUtils::CalculateOffset gives the byte offset).

#include <cstdint>
#include <span>
#include <utility>

namespace Velmora::TexturePainter
{

enum class ComparableChannel : int32_t
{
    SingleChannel = 0,
    R = 1,
    G = 2,
    B = 3,
    A = 4,
};

std::span<const std::pair<ComparableChannel, const char*>> EnumNames(ComparableChannel);

} // namespace Velmora::TexturePainter
