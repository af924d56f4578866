/*
 * Measures again and again how similar a render texture is to a fixed target. Update starts a
 * round by requesting a read-back, OnRead receives the pixels and schedules the comparison job,
 * and a later Update finds the job done, stores the similarity and resets the state for the next
 * round. _performingTest spans the whole round and _performingCompare only its job, so one round
 * at a time is in progress. Dispose ends the cycle for good.
 */
#include "Plugins/TexturePainter/TexturesComparer/BaseTextureComparer.h"

#include "Plugins/TexturePainter/TexturesComparer/ComparerUtils.h"

#include "engine/core/Log.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/runtime/Runtime.h"

#include <stdexcept>

namespace Velmora::TexturePainter
{

namespace
{
bool IsComparableFormat(Engine::TextureFormat format)
{
    return format == Engine::TextureFormat::Alpha8 || format == Engine::TextureFormat::RGBA32 ||
           format == Engine::TextureFormat::R8;
}
} // namespace

BaseTextureComparer::BaseTextureComparer(Engine::Runtime& runtime, std::shared_ptr<Engine::Texture2D> targetTexture,
                                         std::shared_ptr<Engine::RenderTexture> currentRenderTexture)
    : _runtime(runtime), _targetTexture(std::move(targetTexture)),
      _currentRenderTexture(std::move(currentRenderTexture)), _self(std::make_shared<BaseTextureComparer*>(this))
{
    // The null test comes first because the others dereference the pointer.
    if (_targetTexture == nullptr || !IsComparableFormat(_targetTexture->Format()) || _targetTexture->MipCount() > 1 ||
        !_targetTexture->IsReadable())
        throw std::invalid_argument(
            "The texture provided for comparison (" +
            (_targetTexture ? _targetTexture->GetName() : std::string("null")) +
            ") must be an 8-bit uncompressed texture with one or four channels, without mipmaps");
    _initialized = true;
    // Counts pixels, not bytes: a 512 x 256 target gives 131072 in any accepted format.
    _length = _targetTexture->Width() * _targetTexture->Height();
    // Points into the texture's own storage, which _targetTexture keeps alive.
    _targetTextureData = {_targetTexture->RawData(), _targetTexture->RawDataSize()};
}

BaseTextureComparer::~BaseTextureComparer()
{
    Dispose();
}

// Can be called repeatedly, as the flag lets only the first call release anything. The self
// pointer is cleared before all else, so a read-back still under way finds no object to report to.
void BaseTextureComparer::Dispose()
{
    *_self = nullptr;
    if (!_initialized)
        return;
    _initialized = false;
    // The job reads the buffers freed below.
    _compareHandle.Complete();
    _counter.Dispose();
    _targetTextureData = {};
    _latestPixelsData = {};
    OnDispose();
}

std::function<void(Engine::AsyncGPUReadbackRequest&)> BaseTextureComparer::ReadCallback()
{
    // A request can outlive the comparer, so the callback holds a weak pointer to a cell
    // containing `this`. After Dispose the cell holds null, and after destruction the lock fails;
    // either way the result is dropped.
    std::weak_ptr<BaseTextureComparer*> self = _self;
    return [self](Engine::AsyncGPUReadbackRequest& request)
    {
        if (auto alive = self.lock(); alive && *alive != nullptr)
            (*alive)->OnRead(request);
    };
}

int BaseTextureComparer::BatchSize() const
{
    return ComparerUtils::BatchSize(_length, _runtime.Jobs().JobWorkerCount());
}

void BaseTextureComparer::Update()
{
    if (!_initialized)
        return;
    if (!_performingTest)
    {
        RequestTest();
        return;
    }
    // The read-back is still on its way, and OnRead has not scheduled a job yet.
    if (!_performingCompare)
        return;
    _runtime.Jobs().ScheduleBatchedJobs();
    float similarity = 0.0f;
    if (TryCompleteCompareTextures(similarity))
        _similarity = similarity;
}

void BaseTextureComparer::RequestTest()
{
    auto* renderer = _runtime.GetSubsystem<Engine::RenderSystem>();
    // The flag is still clear here, so the next Update tries again.
    if (renderer == nullptr || _currentRenderTexture == nullptr)
        return;
    // Set before the request, so that a failure reported from inside the call could still reset
    // it.
    _performingTest = true;
    renderer->Readback().Request(_currentRenderTexture, 0, ReadCallback());
}

void BaseTextureComparer::OnRead(Engine::AsyncGPUReadbackRequest& request)
{
    if (!_initialized)
    {
        _performingTest = false;
        _counter.SetCount(0);
        return;
    }
    // A short result counts as a failure too, because the comparison needs the full number of
    // bytes.
    if (request.HasError() || request.Bytes().size() < CurrentBytesNeeded())
    {
        Engine::Log::Error("Error while reading texture");
        // Asked again at the next Update, so one lost read-back does not end the measuring for good.
        _performingTest = false;
        return;
    }
    request.GetData(_latestPixelsData);
    _compareHandle = ScheduleCompareTextures(_latestPixelsData, _targetTextureData);
    _performingCompare = true;
}

bool BaseTextureComparer::TryCompleteCompareTextures(float& similarity)
{
    similarity = 0.0f;
    // Polling first keeps Update from blocking on a job that is still running.
    if (!_compareHandle.IsCompleted())
        return false;
    _compareHandle.Complete();
    // Has to come before FinishCompare, which zeroes the counter and clears the pixels.
    similarity = CalculateSimilarity();
    FinishCompare();
    return true;
}

void BaseTextureComparer::FinishCompare()
{
    _counter.SetCount(0);
    _latestPixelsData.clear();
    // With both flags clear, the next Update requests a new read-back.
    _performingTest = false;
    _performingCompare = false;
    ++_completedTests;
}

} // namespace Velmora::TexturePainter
