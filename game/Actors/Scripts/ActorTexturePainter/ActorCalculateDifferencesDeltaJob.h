#pragma once
// Adds |current - target| of byte k of both arrays to the running worker's counter slot, k being the
// pixel index for one-byte pixels or its channel in a four-byte pixel. A slice of a parallel-for over
// pixel indices; reads its byte arrays only. Job workers.

#include "Plugins/TexturePainter/TexturesComparer/ComparerUtils.h"
#include "Plugins/TexturePainter/TexturesComparer/NativePerThreadCounter.h"

#include <cstdint>
#include <cstdlib>
#include <span>

struct ActorCalculateDifferencesDeltaJob
{
    std::span<const uint8_t> currentTexture;
    std::span<const uint8_t> targetTexture;
    Velmora::TexturePainter::NativePerThreadCounter::Concurrent counter;
    int channelOffset = -1;

    void operator()(int begin, int end) const
    {
        int32_t sum = 0;
        const uint8_t* current = currentTexture.data();
        const uint8_t* target = targetTexture.data();
        if (channelOffset < 0)
        {
            // The plain byte loop vectorises; the channel one strides.
            for (int i = begin; i < end; ++i)
                sum += std::abs(static_cast<int32_t>(current[i]) - static_cast<int32_t>(target[i]));
        }
        else
        {
            for (int i = begin; i < end; ++i)
            {
                const int k = Velmora::TexturePainter::ComparerUtils::CalculatePixelIndex(i, channelOffset);
                sum += std::abs(static_cast<int32_t>(current[k]) - static_cast<int32_t>(target[k]));
            }
        }
        counter.Add(sum);
    }
};
