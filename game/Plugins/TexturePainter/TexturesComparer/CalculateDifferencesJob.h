#pragma once
// Counts the wanted target pixels (target byte above 10) whose current byte reaches the target's.
// A slice of a parallel-for over pixel indices; reads its byte arrays only. Job workers.

#include "Plugins/TexturePainter/TexturesComparer/ComparerUtils.h"
#include "Plugins/TexturePainter/TexturesComparer/NativePerThreadCounter.h"

#include <cstdint>
#include <span>

namespace Velmora::TexturePainter
{

struct CalculateDifferencesJob
{
    std::span<const uint8_t> currentTexture;
    std::span<const uint8_t> targetTexture;
    NativePerThreadCounter::Concurrent counter;
    int channelOffsetTarget = -1;
    int channelOffsetCurrent = -1;

    void operator()(int begin, int end) const
    {
        int32_t matched = 0;
        for (int i = begin; i < end; ++i)
        {
            const uint8_t t = targetTexture[ComparerUtils::CalculatePixelIndex(i, channelOffsetTarget)];
            if (t <= 10)
                continue;
            if (currentTexture[ComparerUtils::CalculatePixelIndex(i, channelOffsetCurrent)] >= t)
                ++matched;
        }
        counter.Add(matched);
    }
};

// Counts target pixels that want paint (byte above 10).
struct NonEmptyPixelsCountJob
{
    int channelOffsetTarget = -1;
    NativePerThreadCounter::Concurrent counter;
    std::span<const uint8_t> texture;

    void operator()(int begin, int end) const
    {
        int32_t wanted = 0;
        for (int i = begin; i < end; ++i)
            if (texture[ComparerUtils::CalculatePixelIndex(i, channelOffsetTarget)] > 10)
                ++wanted;
        counter.Add(wanted);
    }
};

} // namespace Velmora::TexturePainter
