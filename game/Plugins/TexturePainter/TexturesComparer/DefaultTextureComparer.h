#pragma once
// The package's general comparer: the share of the target's wanted pixels (byte above 10) that the
// paint reaches, divided by `maxSimilarity` and clamped to 0..1. A target with no wanted pixel
// measures 0. Available to any paintable; main thread only.

#include "Plugins/TexturePainter/TexturesComparer/BaseTextureComparer.h"
#include "Plugins/TexturePainter/TexturesComparer/ComparableChannel.h"

namespace Velmora::TexturePainter
{

class DefaultTextureComparer : public BaseTextureComparer
{
public:
    DefaultTextureComparer(Engine::Runtime& runtime, std::shared_ptr<Engine::Texture2D> targetTexture,
                           std::shared_ptr<Engine::RenderTexture> currentRenderTexture,
                           ComparableChannel compareChannelTarget, ComparableChannel compareChannelCurrent,
                           float maxSimilarity);

    float Similarity() const override;
    int NonEmptyPixelsCount() const { return _nonEmptyPixelsCount; }

protected:
    Engine::JobHandle ScheduleCompareTextures(std::span<const uint8_t> currentTexture,
                                              std::span<const uint8_t> targetTexture) override;
    float CalculateSimilarity() override;
    size_t CurrentBytesNeeded() const override;

    ComparableChannel _compareChannelTarget;
    ComparableChannel _compareChannelCurrent;
    int _channelOffsetTarget;
    int _channelOffsetCurrent;
    float _maxSimilarity;
    int _nonEmptyPixelsCount = 0;
};

} // namespace Velmora::TexturePainter
