#pragma once
// The actor paint's comparer: one minus the mean absolute difference between the paint and the target
// byte of the compared channel over every pixel, divided by `maxSimilarity` and clamped to 0..1. Either
// texture may have one or four bytes a pixel; SingleChannel reads red of a four-byte pixel. Owned by its
// ActorPaintable; main thread only, the counting on job workers.

#include "Plugins/TexturePainter/TexturesComparer/BaseTextureComparer.h"
#include "Plugins/TexturePainter/TexturesComparer/ComparableChannel.h"

class ActorTextureComparer : public Velmora::TexturePainter::BaseTextureComparer
{
public:
    ActorTextureComparer(Engine::Runtime& runtime, std::shared_ptr<Engine::Texture2D> targetTexture,
                         std::shared_ptr<Engine::RenderTexture> currentRenderTexture,
                         Velmora::TexturePainter::ComparableChannel compareChannel =
                             Velmora::TexturePainter::ComparableChannel::SingleChannel,
                         float maxSimilarity = 1.0f);

    float Similarity() const override;
    // 1 - the mean of `differenceSum` over `length` bytes, in 0..255 units; 0 for no bytes.
    static float SimilarityFromDifference(int64_t differenceSum, int length);

protected:
    Engine::JobHandle ScheduleCompareTextures(std::span<const uint8_t> currentTexture,
                                              std::span<const uint8_t> targetTexture) override;
    float CalculateSimilarity() override;
    size_t CurrentBytesNeeded() const override;

private:
    Velmora::TexturePainter::ComparableChannel _compareChannel;
    int _channelOffset;
    float _maxSimilarity;
    int _currentStride = 1;
    int _currentOffset = 0;
    int _targetStride = 1;
    int _targetOffset = 0;
};
