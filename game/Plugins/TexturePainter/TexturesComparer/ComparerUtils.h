#pragma once
// Index arithmetic of the texture comparers, and the slicing of their counting jobs. Any thread.

#include "Plugins/TexturePainter/TexturesComparer/ComparableChannel.h"

namespace Velmora::TexturePainter
{

class ComparerUtils
{
public:
    ComparerUtils() = delete;

    // -1 for SingleChannel, 0..3 for R, G, B, A.
    static int CalculateOffset(ComparableChannel compareChannel) { return static_cast<int>(compareChannel) - 1; }
    // The byte of pixel `index`: the pixel itself for one-byte pixels, else its channel in a four-byte pixel.
    static int CalculatePixelIndex(int index, int channelOffset)
    {
        return channelOffset < 0 ? index : index * 4 + channelOffset;
    }
    static float Remap01(float value, float minOld, float maxOld) { return (value - minOld) / (maxOld - minOld); }
    // Pixels per batch of a counting job over `length` pixels: a few large slices per worker, since a
    // hand-off costs far more than counting a few hundred pixels. A multiple of 256, at least 256.
    static int BatchSize(int length, int workerCount);
};

} // namespace Velmora::TexturePainter
