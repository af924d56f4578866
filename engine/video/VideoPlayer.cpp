/*
 * Plays a video into a texture, timed by the unscaled frame time. PrepareAsync opens the video and
 * decodes the audio in a background job, then takes over the result and makes the clip and the
 * texture. After Play, a step in the Late stage calls Advance, which moves _time on and has
 * ShowDueFrames decode and upload what has become due. HasPending carries a frame decoded too
 * early from one call to the next.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/async/Delay.h"
#include "engine/async/RunInBackground.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/VideoDecoder.h"

#include <cstring>

namespace Engine
{

struct VideoPlayer::Decoder
{
    std::unique_ptr<VideoDecoder> Video;
    std::optional<DecodedAudio> Audio;
    bool HasPending = false; // a decoded frame waits for its time
};

VideoPlayer::VideoPlayer(Runtime& runtime) : _runtime(runtime)
{
    _step = _runtime.Loop().AddStep(
        FrameStage::Late, 500, [this] { Advance(_runtime.GetTime().UnscaledDeltaTime()); }, "Video.Advance");
}

VideoPlayer::~VideoPlayer()
{
    // The step's lambda captures this, so it must not outlive the player.
    _runtime.Loop().RemoveStep(_step);
}

int VideoPlayer::Width() const
{
    return _decoder ? _decoder->Video->Width() : 0;
}

int VideoPlayer::Height() const
{
    return _decoder ? _decoder->Video->Height() : 0;
}

double VideoPlayer::FrameRate() const
{
    return _decoder ? _decoder->Video->FrameRate() : 0.0;
}

Task<bool> VideoPlayer::PrepareAsync(std::filesystem::path path, double timeoutSeconds)
{
    Stop();
    _decoder.reset();
    _audio.reset();
    _error.clear();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(timeoutSeconds));
    // The job captures copies of path and deadline and not the player, so one abandoned after a
    // timeout touches nothing here.
    Task<std::shared_ptr<Decoder>> opening =
        RunInBackground(_runtime.Jobs(),
                        [path, deadline]
                        {
                            auto decoder = std::make_shared<Decoder>();
                            decoder->Video = std::make_unique<VideoDecoder>(path, deadline);
                            decoder->Audio = VideoDecoder::DecodeAudio(path, deadline);
                            // With the deadline still set, reads during later playback would be
                            // interrupted and look like the end of the video.
                            decoder->Video->ClearDeadline();
                            return decoder;
                        });
    // A read that blocks is not always interruptible: give up on it here, and let it end alone.
    while (!opening.IsCompleted())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            opening.Forget();
            _error = "prepare timed out";
            Log::Warning("[VideoPlayer] Cannot prepare {}: {}", path.string(), _error);
            co_return false;
        }
        Task<> frame = Yield(_runtime.Tasks());
        co_await frame;
    }
    try
    {
        std::shared_ptr<Decoder> decoder = co_await opening;
        _decoder = std::move(decoder);
        if (_decoder->Audio)
            _audio = Engine::AudioClip::Create(path.filename().string(), std::move(*_decoder->Audio));
        // Width and Height read _decoder, so it has to be assigned before the texture is made.
        _texture = std::make_shared<Texture2D>(Width(), Height(), TextureFormat::RGBA32, false, "VideoFrame");
        co_return true;
    }
    catch (const std::exception& error)
    {
        _error = error.what();
    }
    Log::Warning("[VideoPlayer] Cannot prepare {}: {}", path.string(), _error);
    co_return false;
}

void VideoPlayer::Play()
{
    if (!_decoder)
        return;
    if (!_playing)
        _framesShown = 0;
    _playing = true;
    // The frame at time 0 is already due, so it appears at once and not only at the next Advance.
    ShowDueFrames();
}

void VideoPlayer::Stop()
{
    _playing = false;
    _time = 0.0;
    if (_decoder)
    {
        _decoder->Video->Rewind();
        // A pending frame was decoded before the rewind and would otherwise be taken for the first
        // one.
        _decoder->HasPending = false;
    }
}

void VideoPlayer::Advance(double seconds)
{
    if (!_playing || !_decoder)
        return;
    _time += seconds;
    if (!ShowDueFrames())
    {
        // Stopping before the event lets a handler call Play to loop; the other way round, its
        // playback would be stopped again.
        Stop();
        LoopPointReached.Invoke();
    }
}

// Returns true once the next frame lies in the future and false when the stream has ended. At 25
// frames a second with _time at 0.1, the frames at 0, 0.04 and 0.08 are uploaded in turn if not
// yet shown, and the one at 0.12 stays pending. The 1e-6 absorbs rounding in the summed time.
bool VideoPlayer::ShowDueFrames()
{
    VideoDecoder& video = *_decoder->Video;
    while (true)
    {
        if (!_decoder->HasPending)
        {
            if (!video.DecodeNext())
                return false;
            _decoder->HasPending = true;
        }
        if (video.Time() > _time + 1e-6)
            return true;
        _decoder->HasPending = false;
        ++_framesShown;
        video.ConvertToRgba();
        // The texture keeps its bottom row first.
        const std::vector<uint8_t>& rgba = video.Rgba();
        size_t row = static_cast<size_t>(Width()) * 4;
        uint8_t* target = _texture->RawData();
        for (int y = 0; y < Height(); ++y)
            std::memcpy(target + row * (Height() - 1 - y), rgba.data() + row * y, row);
        _texture->Apply(false);
    }
}

} // namespace Engine
