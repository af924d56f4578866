#include "Plugins/TexturePainter/TexturesComparer/ComparerUtils.h"

#include <algorithm>
#include <array>

namespace Velmora::TexturePainter
{

namespace
{
constexpr std::array<std::pair<ComparableChannel, const char*>, 5> ChannelNames{{
    {ComparableChannel::SingleChannel, "SingleChannel"},
    {ComparableChannel::R, "R"},
    {ComparableChannel::G, "G"},
    {ComparableChannel::B, "B"},
    {ComparableChannel::A, "A"},
}};
// Slices per thread taking part: enough to even out a late worker, few enough to keep hand-offs rare.
constexpr int SlicesPerThread = 2;
constexpr int PixelQuantum = 256;
} // namespace

std::span<const std::pair<ComparableChannel, const char*>> EnumNames(ComparableChannel)
{
    return ChannelNames;
}

int ComparerUtils::BatchSize(int length, int workerCount)
{
    const int slices = std::max(1, (workerCount + 1) * SlicesPerThread);
    const int perSlice = (std::max(length, 1) + slices - 1) / slices;
    return std::max(PixelQuantum, (perSlice + PixelQuantum - 1) / PixelQuantum * PixelQuantum);
}

} // namespace Velmora::TexturePainter
