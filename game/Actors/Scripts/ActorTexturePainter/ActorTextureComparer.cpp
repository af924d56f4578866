/*
 * Scores how close a painted texture is to a target, from the summed byte differences of one
 * channel. The constructor works out how both pixel layouts are read, ScheduleCompareTextures
 * starts the parallel job that adds into `_counter`, and CalculateSimilarity turns that sum into a
 * score. The count is meaningful only once the scheduled job has finished. Similarity then scales
 * the stored score for readers.
 */
#include "Actors/Scripts/ActorTexturePainter/ActorTextureComparer.h"

#include "Actors/Scripts/ActorTexturePainter/ActorCalculateDifferencesDeltaJob.h"
#include "Plugins/TexturePainter/TexturesComparer/ComparerUtils.h"

#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <optional>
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
    // Reads the member because the parameter has already been moved into the base; the target must
    // not be null. A missing render texture, or one without a colour format, is assumed to have
    // the target's stride.
    _targetStride = Engine::BytesPerPixel(_targetTexture->Format());
    const auto currentFormat = _currentRenderTexture != nullptr ? _currentRenderTexture->Descriptor().ColorFormat
                                                                : std::optional<Engine::TextureFormat>{};
    _currentStride = currentFormat.has_value() ? Engine::BytesPerPixel(*currentFormat) : _targetStride;
    if ((_targetStride != 1 && _targetStride != 4) || (_currentStride != 1 && _currentStride != 4))
        throw std::invalid_argument("The compared textures must have one or four bytes a pixel");
    // One byte a pixel has nothing to pick; a four-byte pixel is read in the chosen channel, red for
    // SingleChannel (the paint masks keep their value there).
    const int channel = std::max(_channelOffset, 0);
    _targetOffset = _targetStride == 1 ? 0 : channel;
    _currentOffset = _currentStride == 1 ? 0 : channel;
    // Widening to size_t before multiplying keeps large textures from overflowing int. A `_length`
    // of 1,048,576 at four bytes needs 4,194,304 bytes.
    if (_targetTextureData.size() < static_cast<size_t>(_length) * _targetStride)
        throw std::invalid_argument("The target texture has fewer bytes than its channel needs");
}

size_t ActorTextureComparer::CurrentBytesNeeded() const
{
    return static_cast<size_t>(_length) * static_cast<size_t>(_currentStride);
}

Engine::JobHandle ActorTextureComparer::ScheduleCompareTextures(std::span<const uint8_t> currentTexture,
                                                                std::span<const uint8_t> targetTexture)
{
    // The initialisers are positional, and strides and offsets are plain ints, so a swapped pair
    // would still compile. The spans own nothing: both buffers must outlive the job.
    ActorCalculateDifferencesDeltaJob job{currentTexture, targetTexture,  _counter.AsConcurrent(),
                                          _currentStride, _currentOffset, _targetStride,
                                          _targetOffset};
    return _runtime.Jobs().ScheduleParallelFor(_length, BatchSize(), job);
}

float ActorTextureComparer::SimilarityFromDifference(int64_t differenceSum, int length)
{
    if (length <= 0)
        return 0.0f;
    // Expects a sum of per-pixel differences from 0 to 255. Four pixels differing by 0, 0, 255 and
    // 255 sum to 510, a mean of 127.5 and a score of 0.5. The 64-bit sum and the double division
    // matter because large textures exceed what int and float hold exactly.
    const double meanDifference = static_cast<double>(differenceSum) / static_cast<double>(length);
    return static_cast<float>(1.0 - meanDifference / 255.0);
}

float ActorTextureComparer::CalculateSimilarity()
{
    return SimilarityFromDifference(_counter.Count(), _length);
}

float ActorTextureComparer::Similarity() const
{
    // A maximum of zero or less turns scaling off, which also avoids dividing by zero. With a
    // maximum of 0.8, a stored 0.6 reads as 0.75, and 0.9 gives 1.125, clamped to 1.
    if (_maxSimilarity <= 0.0f)
        return std::clamp(_similarity, 0.0f, 1.0f);
    return std::clamp(_similarity / _maxSimilarity, 0.0f, 1.0f);
}
