#pragma once
// Plays an animated AVIF sequence into an 8-bit RGBA texture: the file (a content asset, or a file under
// content/StreamingAssets read off the main thread) is opened with libavif, and once enough game time has
// gathered at the end of a frame the next image is decoded on a job straight into the texture's pixel memory;
// the physics step after that uploads it. One decode per player is in flight. `targetRenderer`, when set,
// shows the texture as its material's base map. A scene component; main thread only (the decode job aside).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/jobs/JobHandle.h"
#include "engine/loop/FrameLoop.h"
#include "engine/serialization/Archive.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class AvifDecoder;
class Renderer;
class Texture2D;
} // namespace Engine

namespace Stillreel
{

// libavif's codec choices in its own numbering.
enum class AvifCodecChoice
{
    AvifCodecChoiceAuto = 0,
    AvifCodecChoiceAom = 1,
    AvifCodecChoiceDav1D = 2,
    AvifCodecChoiceLibgav1 = 3,
    AvifCodecChoiceRav1E = 4,
    AvifCodecChoiceSvt = 5,
};

class AvifPlayer final : public Engine::Behaviour
{
public:
    AvifPlayer();
    ~AvifPlayer() override;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Null until initialised.
    const std::shared_ptr<Engine::Texture2D>& OutputTexture() const { return _outputTexture; }
    // A readable texture of the sequence's size to decode into instead of a new one; set before initialising.
    void SetSharedTexture(std::shared_ptr<Engine::Texture2D> texture) { _sharedTexture = std::move(texture); }

    void Play() { _isPlaying = true; }
    void Pause() { _isPlaying = false; }
    bool IsPlaying() const { return _isPlaying; }
    // The next frame step decodes image 1.
    void Restart() { _currentFrame = 0; }
    // Seconds: the tick step times the index of the image last handed to the decoder.
    float GetCurrentTime() const { return _tickStep * static_cast<float>(_currentFrame); }
    void SetCurrentTime(float seconds);
    float Duration() const { return _totalDuration; }
    bool IsInitialized() const { return _initialized; }
    // Index of the image last handed to the decoder.
    int CurrentFrame() const { return _currentFrame; }
    int ImageCount() const { return _imageCount; }
    float Fps() const { return _fps; }
    // No decode or streamed read is running on a worker (what is done waits for its step to be taken up).
    bool WorkersIdle() const
    {
        return (_jobCompleted || _handle.IsCompleted()) && (!_pendingRead || _pendingRead->Job.IsCompleted());
    }
    // Images decoded and uploaded so far.
    int FramesShown() const { return _framesShown; }

    // Releases the decoder, the buffers and a texture the player made; a second call does nothing.
    void Dispose();

    // Largest image side accepted, as for every texture.
    static constexpr int MaxSide = 8192;

private:
    // The bytes of a streamed file, filled on a job; the player polls it and drops it when destroyed first.
    struct PendingRead
    {
        Engine::JobHandle Job;
        std::optional<std::vector<uint8_t>> Bytes;
    };

    void Initialize(std::vector<uint8_t> bytes);
    void HookFrameSteps();
    void FrameStep();
    void CompleteDecode();
    void PollRead();
    void LogError(const std::string& message) const;

    bool loadFromStreamingAssets = false;
    // An .avif file under content/.
    Engine::AssetPath avifMediaAsset{"", ".avif"};
    // Relative to content/StreamingAssets.
    std::string streamingAssetsPath;
    bool loopPlayback = false;
    bool playOnStart = false;
    AvifCodecChoice codec = AvifCodecChoice::AvifCodecChoiceAuto;
    int decodingMaxThreads = 2;
    Engine::Ref<Engine::Renderer> targetRenderer;
    bool _isPlaying = false;

    std::string _name;
    std::unique_ptr<Engine::AvifDecoder> _decoder;
    std::shared_ptr<Engine::Texture2D> _sharedTexture;
    std::shared_ptr<Engine::Texture2D> _outputTexture;
    size_t _pixelsCount = 0;
    int _imageCount = 0;
    float _totalDuration = 0.0f;
    float _fps = 0.0f;
    float _tickStep = 0.0f;
    float _currentTick = 0.0f;
    int _currentFrame = 0;
    int _framesShown = 0;
    Engine::JobHandle _handle;
    bool _wasScheduled = false;
    bool _jobCompleted = true;
    // Written by the decode job, read after it completed.
    std::shared_ptr<std::atomic<int>> _decodingJobReturnState;
    int _lastResult = 0;
    bool _initialized = false;
    bool _disposed = false;
    std::shared_ptr<PendingRead> _pendingRead;
    Engine::FrameStepHandle _frameStep;
    Engine::FrameStepHandle _physicsStep;
    bool _hasFrameStep = false;
};

} // namespace Stillreel
