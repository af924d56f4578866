#pragma once
// Measures how close a paint texture is to a target texture: each Update advances one measuring cycle
// by a step (request an asynchronous read-back of the paint texture; once it arrived, count in
// parallel jobs; once they completed, store the similarity), so a full measurement takes at least two
// calls and Update never waits on the graphics processor. A failed read-back is logged and the next
// Update asks again. Owned by its paintable; main thread only (the counting runs on job workers over
// the comparer's own buffers, which it keeps until the jobs completed, Dispose included).

#include "Plugins/TexturePainter/TexturesComparer/NativePerThreadCounter.h"

#include "engine/jobs/JobHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Engine
{
class AsyncGPUReadbackRequest;
class RenderTexture;
class Runtime;
class Texture2D;
} // namespace Engine

namespace Velmora::TexturePainter
{

class BaseTextureComparer
{
public:
    // Throws std::invalid_argument when the target is not an 8-bit uncompressed texture with one or four
    // channels and at most one mip level.
    BaseTextureComparer(Engine::Runtime& runtime, std::shared_ptr<Engine::Texture2D> targetTexture,
                        std::shared_ptr<Engine::RenderTexture> currentRenderTexture);
    virtual ~BaseTextureComparer();
    BaseTextureComparer(const BaseTextureComparer&) = delete;
    BaseTextureComparer& operator=(const BaseTextureComparer&) = delete;

    // Waits for a counting job in flight, then frees the buffers; later calls and read-backs do nothing.
    void Dispose();
    // 0..1; 0 until the first measurement ends.
    virtual float Similarity() const { return _similarity; }
    void Update();
    void ResetSimilarity() { _similarity = 0.0f; }

    bool IsInitialized() const { return _initialized; }
    // A read-back was requested and its measurement has not finished.
    bool IsPerformingTest() const { return _performingTest; }
    // Measurements finished so far.
    int64_t CompletedTests() const { return _completedTests; }
    int Length() const { return _length; }

protected:
    virtual void RequestTest();
    virtual Engine::JobHandle ScheduleCompareTextures(std::span<const uint8_t> currentTexture,
                                                      std::span<const uint8_t> targetTexture) = 0;
    virtual float CalculateSimilarity() = 0;
    virtual void OnDispose() {}
    // Bytes a read-back must hold for the counting job to stay inside it.
    virtual size_t CurrentBytesNeeded() const = 0;
    // The finishing step alone: false while the job runs; otherwise the value, without storing it.
    bool TryCompleteCompareTextures(float& similarity);
    void OnRead(Engine::AsyncGPUReadbackRequest& request);
    // A callback for read-backs that does nothing once this comparer is gone.
    std::function<void(Engine::AsyncGPUReadbackRequest&)> ReadCallback();
    int BatchSize() const;

    Engine::Runtime& _runtime;
    std::shared_ptr<Engine::Texture2D> _targetTexture;
    std::shared_ptr<Engine::RenderTexture> _currentRenderTexture;
    NativePerThreadCounter _counter;
    std::span<const uint8_t> _targetTextureData;
    int _length = 0;
    bool _performingTest = false;
    bool _performingCompare = false;
    bool _initialized = false;
    float _similarity = 0.0f;
    Engine::JobHandle _compareHandle;
    std::vector<uint8_t> _latestPixelsData;

private:
    void FinishCompare();

    int64_t _completedTests = 0;
    std::shared_ptr<BaseTextureComparer*> _self;
};

} // namespace Velmora::TexturePainter
