#include "Actors/Scripts/ActorTexturePainter/ActorTextureComparer.h"

#include "Actors/Scripts/ActorTexturePainter/ActorCalculateDifferencesDeltaJob.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <stdexcept>

using Velmora::TexturePainter::ComparableChannel;
using Velmora::TexturePainter::ComparerUtils;

ActorTextureComparer::ActorTextureComparer(Engine::Runtime& runtime, std::shared_ptr<Engine::Texture2D> targetTexture,
                                           std::shared_ptr<Engine::RenderTexture> currentRenderTexture,
                                           ComparableChannel compareChannel, float maxSimilarity)
    : BaseTextureComparer(runtime, std::move(targetTexture), std::move(currentRenderTexture)),
      _compareChannel(compareChannel), _channelOffset(ComparerUtils::CalculateOffset(compareChannel)),
      _maxSimilarity(maxSimilarity)
{
    if (_targetTextureData.size() < CurrentBytesNeeded())
        throw std::invalid_argument("The target texture has fewer bytes than its channel needs");
}

size_t ActorTextureComparer::CurrentBytesNeeded() const
{
    return _channelOffset < 0 ? static_cast<size_t>(_length) : static_cast<size_t>(_length) * 4;
}

Engine::JobHandle ActorTextureComparer::ScheduleCompareTextures(std::span<const uint8_t> currentTexture,
                                                                std::span<const uint8_t> targetTexture)
{
    ActorCalculateDifferencesDeltaJob job{currentTexture, targetTexture, _counter.AsConcurrent(), _channelOffset};
    return _runtime.Jobs().ScheduleParallelFor(_length, BatchSize(), job);
}

float ActorTextureComparer::SimilarityFromDifference(int64_t differenceSum, int length)
{
    if (length <= 0)
        return 0.0f;
    const double meanDifference = static_cast<double>(differenceSum) / static_cast<double>(length);
    return static_cast<float>(1.0 - meanDifference / 255.0);
}

float ActorTextureComparer::CalculateSimilarity()
{
    return SimilarityFromDifference(_counter.Count(), _length);
}

float ActorTextureComparer::Similarity() const
{
    if (_maxSimilarity <= 0.0f)
        return std::clamp(_similarity, 0.0f, 1.0f);
    return std::clamp(_similarity / _maxSimilarity, 0.0f, 1.0f);
}
