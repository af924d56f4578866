#pragma once
// Adds |current - target| of the compared byte of every pixel in its slice to the running worker's
// counter slot. Each side has its own pixel size (1 or 4 bytes) and byte offset, so a four-byte paint
// texture is read pixel by pixel in its channel, never as a run of interleaved bytes. A slice of a
// parallel-for over pixel indices; reads its byte arrays only. Job workers.

#include "Plugins/TexturePainter/TexturesComparer/NativePerThreadCounter.h"

#include <cstdint>
#include <cstdlib>
#include <span>

struct ActorCalculateDifferencesDeltaJob
{
    std::span<const uint8_t> currentTexture;
    std::span<const uint8_t> targetTexture;
    Velmora::TexturePainter::NativePerThreadCounter::Concurrent counter;
    // Byte k of pixel i is k = i * stride + offset.
    int currentStride = 1;
    int currentOffset = 0;
    int targetStride = 1;
    int targetOffset = 0;

    void operator()(int begin, int end) const
    {
        int32_t sum = 0;
        const uint8_t* current = currentTexture.data() + currentOffset;
        const uint8_t* target = targetTexture.data() + targetOffset;
        if (currentStride == 1 && targetStride == 1)
        {
            // The plain byte loop vectorises; the strided one does not.
            for (int i = begin; i < end; ++i)
                sum += std::abs(static_cast<int32_t>(current[i]) - static_cast<int32_t>(target[i]));
        }
        else
        {
            for (int i = begin; i < end; ++i)
                sum += std::abs(static_cast<int32_t>(current[i * currentStride]) -
                                static_cast<int32_t>(target[i * targetStride]));
        }
        counter.Add(sum);
    }
};
