/*
 * Turns an AVIF file into a texture that changes with game time. Awake gets the bytes, at once or
 * through a job that FrameStep polls, and Initialize builds the decoder and texture from them.
 * From then on FrameStep starts a decode when a tick is due, and CompleteDecode takes its result
 * and uploads it in a physics step. While _jobCompleted is false, the decoder and the pixel memory
 * belong to the worker, and Dispose waits for it before letting go of either.
 */
#include "Plugins/Stillreel/Scripts/AvifPlayer.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/video/AvifDecoder.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

namespace Stillreel
{

BIRDTOWN_REGISTER_COMPONENT(AvifPlayer)

namespace
{

// The streamed files live in content/StreamingAssets; the path may not leave it.
constexpr const char* StreamingAssetsFolder = "StreamingAssets/";

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return bytes;
}

} // namespace

// Defined here because the header only forward-declares AvifDecoder, which the unique_ptr member
// needs complete.
AvifPlayer::AvifPlayer() = default;

AvifPlayer::~AvifPlayer()
{
    // Covers a player destroyed without OnDestroy; after OnDestroy it does nothing.
    Dispose();
}

void AvifPlayer::Serialize(Engine::Archive& archive)
{
    archive.Field("loadFromStreamingAssets", loadFromStreamingAssets);
    archive.Field("avifMediaAsset", avifMediaAsset);
    archive.Field("streamingAssetsPath", streamingAssetsPath);
    archive.Field("loopPlayback", loopPlayback);
    archive.Field("playOnStart", playOnStart);
    archive.Field("codec", codec);
    archive.Field("decodingMaxThreads", decodingMaxThreads);
    archive.Field("targetRenderer", targetRenderer);
    archive.Field("_isPlaying", _isPlaying);
}

void AvifPlayer::Awake()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!loadFromStreamingAssets)
    {
        const std::string& path = avifMediaAsset.Path;
        // Set before the checks so that their log lines carry the name.
        _name = std::filesystem::path(path).filename().string();
        if (path.empty())
        {
            LogError("No sequence to play.");
            return;
        }
        std::optional<std::vector<uint8_t>> bytes = runtime.Assets().ReadBytes(path, ".avif");
        if (!bytes)
        {
            LogError("Cannot read the sequence's file.");
            return;
        }
        Initialize(std::move(*bytes));
        return;
    }

    _name = streamingAssetsPath;
    std::optional<std::filesystem::path> file =
        runtime.Assets().Resolve(std::string(StreamingAssetsFolder) + streamingAssetsPath, "");
    // An empty path would name the folder itself.
    if (streamingAssetsPath.empty() || !file)
    {
        LogError("The streamed file's path must name a file inside the streaming assets folder.");
        return;
    }
    // Shared by the player and the job, so the bytes have a place to go even if the player is
    // disposed during the read.
    auto pending = std::make_shared<PendingRead>();
    pending->Job = runtime.Jobs().Schedule([pending, path = *file] { pending->Bytes = ReadWholeFile(path); });
    runtime.Jobs().ScheduleBatchedJobs();
    _pendingRead = pending;
    // Needed before there is a decoder, since FrameStep is what polls the read.
    HookFrameSteps();
}

void AvifPlayer::Start()
{
    if (playOnStart)
        Play();
}

void AvifPlayer::SetCurrentTime(float seconds)
{
    // Ignored before initialising and for a single image, whose tick is infinite. The division
    // truncates: 1.3 s at a tick of 0.5 gives 2, and the next decode takes image 3.
    if (_tickStep > 0.0f && std::isfinite(_tickStep))
        _currentFrame = static_cast<int>(seconds / _tickStep);
}

void AvifPlayer::PollRead()
{
    if (!_pendingRead || !_pendingRead->Job.IsCompleted())
        return;
    _pendingRead->Job.Complete();
    // Moved out first, so the read is handled once, whether it failed or not.
    std::shared_ptr<PendingRead> done = std::move(_pendingRead);
    if (!done->Bytes)
    {
        LogError("Cannot read the streamed file.");
        return;
    }
    Initialize(std::move(*done->Bytes));
}

// Succeeds at most once. The decoder stays local until the checks have passed, so a failure leaves
// the player uninitialised and FrameStep never starts a decode.
void AvifPlayer::Initialize(std::vector<uint8_t> bytes)
{
    if (_disposed || _initialized)
        return;
    std::unique_ptr<Engine::AvifDecoder> decoder =
        Engine::AvifDecoder::Create(static_cast<int>(codec), decodingMaxThreads);
    if (!decoder)
    {
        LogError("Initialization failed.");
        return;
    }
    int result = decoder->SetInput(std::move(bytes));
    if (result != Engine::AvifDecoder::ResultOk)
    {
        LogError("Cannot open asset for read, " + Engine::AvifDecoder::ResultToString(result));
        return;
    }
    result = decoder->Parse();
    if (result != Engine::AvifDecoder::ResultOk)
    {
        LogError("Failed to parse image: " + Engine::AvifDecoder::ResultToString(result));
        return;
    }
    const int width = decoder->Width();
    const int height = decoder->Height();
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
    {
        LogError(fmt::format("The sequence's size {}x{} is outside 1..{} a side.", width, height, MaxSide));
        return;
    }
    decoder->PrepareRgb();

    if (_sharedTexture)
    {
        // Decoding writes straight into the texture's pixel memory, so a shared one must be
        // readable, of the same size and four bytes a pixel, as _pixelsCount assumes.
        if (!_sharedTexture->IsReadable())
            LogError("Provided shared texture must be readable. Fallback to creating new texture instance.");
        else if (_sharedTexture->Width() != width || _sharedTexture->Height() != height)
            LogError("Provided shared texture resolution must be equal to video resolution. Fallback to creating new "
                     "texture instance.");
        else if (_sharedTexture->Format() == Engine::TextureFormat::SRGBA32 ||
                 _sharedTexture->Format() == Engine::TextureFormat::RGBA32)
            _outputTexture = _sharedTexture;
    }
    if (!_outputTexture)
    {
        _outputTexture = std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::SRGBA32, false,
                                                             "AvifPlayer " + _name);
    }
    _pixelsCount = static_cast<size_t>(_outputTexture->Width()) * static_cast<size_t>(_outputTexture->Height()) * 4;

    _decoder = std::move(decoder);
    _imageCount = _decoder->ImageCount();
    _totalDuration = static_cast<float>(_decoder->Duration());
    // One image is the starting picture: the others play over the duration. One image, or no duration,
    // gives no steps at all.
    _fps = _totalDuration > 0.0f ? static_cast<float>((static_cast<double>(_imageCount) - 1.0) / _decoder->Duration())
                                 : 0.0f;
    // Five images over 2 s give 2 a second and a tick of 0.5. Without a rate the tick is infinite,
    // so gathered time never exceeds it.
    _tickStep = _fps > 0.0f ? 1.0f / _fps : std::numeric_limits<float>::infinity();
    _decodingJobReturnState = std::make_shared<std::atomic<int>>(Engine::AvifDecoder::ResultOk);
    HookFrameSteps();
    if (Engine::Renderer* shown = targetRenderer.Get())
        if (std::shared_ptr<Engine::Material> material = shown->GetMaterial())
            material->SetTexture("_BaseMap", _outputTexture);
    // Set last, as it switches FrameStep from polling the read to playing.
    _initialized = true;
}

// A streamed file gets here twice, from Awake and from Initialize; the flag keeps the steps from
// being added again.
void AvifPlayer::HookFrameSteps()
{
    if (_hasFrameStep)
        return;
    Engine::FrameLoop& loop = GetRuntime().Loop();
    _frameStep = loop.AddStep(
        Engine::FrameStage::EndOfFrame, 0, [this] { FrameStep(); }, "AvifPlayer.FrameStep");
    // Uploads at the physics step after the decode, as the frame's other texture work expects.
    _physicsStep = loop.AddStep(
        Engine::FrameStage::FixedStep, 0, [this] { CompleteDecode(); }, "AvifPlayer.Upload");
    _hasFrameStep = true;
}

void AvifPlayer::FrameStep()
{
    if (!_initialized)
    {
        PollRead();
        return;
    }
    // Game time, so playback keeps its speed whatever the frame rate and follows the game's time scale.
    _currentTick += GetRuntime().GetTime().DeltaTime();
    // Time gathers even while paused or while a decode runs, but the cap below carries over at
    // most one tick: at a tick of 0.5, 0.6 leaves 0.1 and 1.7 leaves 0.5.
    if (!(_currentTick > _tickStep) || !_jobCompleted || !_isPlaying)
        return;
    // The increment below turns 0 into 1, so a loop goes on from image 1. With 5 images the
    // indexes run from 1 to 5 and then start at 1 again.
    if (loopPlayback && (_lastResult == Engine::AvifDecoder::ResultNoImagesRemaining || _currentFrame >= _imageCount))
        _currentFrame = 0;
    // What is over a step carries into the next, so images keep to their times; a stalled decode does not
    // make later steps rush to catch up.
    _currentTick = std::min(_currentTick - _tickStep, _tickStep);
    _jobCompleted = false;
    _wasScheduled = true;
    _currentFrame += 1;
    // The job gets raw pointers, not the player; they stay valid because Dispose completes the job
    // before releasing the decoder or the texture.
    Engine::AvifDecoder* decoder = _decoder.get();
    uint8_t* pixels = _outputTexture->RawData();
    const size_t count = _pixelsCount;
    const int index = _currentFrame;
    std::shared_ptr<std::atomic<int>> result = _decodingJobReturnState;
    _handle = GetRuntime().Jobs().Schedule([decoder, pixels, count, index, result]
                                           { result->store(decoder->DecodeInto(index, pixels, count)); });
    GetRuntime().Jobs().ScheduleBatchedJobs();
}

void AvifPlayer::CompleteDecode()
{
    if (_jobCompleted)
        return;
    // Lets a decode that is still queued start.
    GetRuntime().Jobs().ScheduleBatchedJobs();
    // An unfinished decode is left for a later physics step instead of blocking the main thread.
    if (_wasScheduled && !_handle.IsCompleted())
        return;
    _handle.Complete();
    _handle = {};
    _jobCompleted = true;
    _lastResult = _decodingJobReturnState->load();
    // An index past the last image is not counted as shown.
    if (_lastResult == Engine::AvifDecoder::ResultOk && _currentFrame < _imageCount)
        ++_framesShown;
    _outputTexture->Apply(false);
}

void AvifPlayer::OnDestroy()
{
    Dispose();
}

void AvifPlayer::Dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    // The steps call into this object, so they are removed before anything they use is released.
    if (_hasFrameStep)
    {
        GetRuntime().Loop().RemoveStep(_frameStep);
        GetRuntime().Loop().RemoveStep(_physicsStep);
        _hasFrameStep = false;
    }
    // A read still running keeps its own bytes alive; nothing initialises from it any more.
    _pendingRead.reset();
    // Must come before the decoder and texture are reset, since the worker may still be using
    // both.
    if (!_jobCompleted)
        _handle.Complete();
    _handle = {};
    _decoder.reset();
    // A texture the player made goes with the last holder (the shown material's instance, if any); a shared
    // one stays its owner's.
    _outputTexture.reset();
    _decodingJobReturnState.reset();
    _initialized = false;
}

void AvifPlayer::LogError(const std::string& message) const
{
    Engine::Log::Error("[AvifPlayer][{}] {}", _name, message);
}

} // namespace Stillreel
