/*
 * Measures how much of the target's wanted area the paint reaches. The constructor counts the
 * wanted pixels once in a job and keeps that total as the divisor; each later measurement
 * schedules a matching count over the read-back bytes, and CalculateSimilarity divides the two.
 * Both counts run through the inherited _counter, so it has to be back at zero before a compare
 * job adds to it.
 */
#include "Plugins/TexturePainter/TexturesComparer/DefaultTextureComparer.h"

#include "Plugins/TexturePainter/TexturesComparer/CalculateDifferencesJob.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <stdexcept>

namespace Velmora::TexturePainter
{

DefaultTextureComparer::DefaultTextureComparer(Engine::Runtime& runtime,
                                               std::shared_ptr<Engine::Texture2D> targetTexture,
                                               std::shared_ptr<Engine::RenderTexture> currentRenderTexture,
                                               ComparableChannel compareChannelTarget,
                                               ComparableChannel compareChannelCurrent, float maxSimilarity)
    : BaseTextureComparer(runtime, std::move(targetTexture), std::move(currentRenderTexture)),
      _compareChannelTarget(compareChannelTarget), _compareChannelCurrent(compareChannelCurrent),
      _channelOffsetTarget(ComparerUtils::CalculateOffset(compareChannelTarget)),
      _channelOffsetCurrent(ComparerUtils::CalculateOffset(compareChannelCurrent)), _maxSimilarity(maxSimilarity)
{
    // In a four-byte pixel the highest byte a job can touch is (_length - 1) * 4 + 3, so 65536
    // pixels need 262144 bytes. Widening to size_t first keeps the product from overflowing int.
    const size_t targetNeeded = static_cast<size_t>(_length) * (_channelOffsetTarget < 0 ? 1 : 4);
    if (_targetTextureData.size() < targetNeeded)
        throw std::invalid_argument("The target texture has fewer bytes than its channel needs");
    NonEmptyPixelsCountJob job{_channelOffsetTarget, _counter.AsConcurrent(), _targetTextureData};
    Engine::JobHandle count = _runtime.Jobs().ScheduleParallelFor(_length, BatchSize(), job);
    // Waits for every slice, because the count may only be read once no job writes the slots.
    count.Complete();
    _nonEmptyPixelsCount = static_cast<int>(_counter.Count());
    // Without this the wanted pixels would be added to the first match count.
    _counter.SetCount(0);
}

size_t DefaultTextureComparer::CurrentBytesNeeded() const
{
    return static_cast<size_t>(_length) * (_channelOffsetCurrent < 0 ? 1 : 4);
}

Engine::JobHandle DefaultTextureComparer::ScheduleCompareTextures(std::span<const uint8_t> currentTexture,
                                                                  std::span<const uint8_t> targetTexture)
{
    CalculateDifferencesJob job{currentTexture, targetTexture, _counter.AsConcurrent(), _channelOffsetTarget,
                                _channelOffsetCurrent};
    return _runtime.Jobs().ScheduleParallelFor(_length, BatchSize(), job);
}

float DefaultTextureComparer::CalculateSimilarity()
{
    // No wanted pixel: nothing to cover, and never a completed surface.
    if (_nonEmptyPixelsCount <= 0)
        return 0.0f;
    return std::min(1.0f, static_cast<float>(_counter.Count()) / static_cast<float>(_nonEmptyPixelsCount));
}

float DefaultTextureComparer::Similarity() const
{
    // A maximum of zero or less turns the scaling off and avoids a division by zero. With a
    // maximum of 0.8, a raw 0.4 reports 0.5 and a raw 0.9 reports 1.
    if (_maxSimilarity <= 0.0f)
        return std::clamp(_similarity, 0.0f, 1.0f);
    return std::clamp(_similarity / _maxSimilarity, 0.0f, 1.0f);
}

} // namespace Velmora::TexturePainter
