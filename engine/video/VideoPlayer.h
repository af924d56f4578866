#pragma once
// Plays a video file into a texture with FFmpeg: PrepareAsync opens and checks the file on a job
// worker under a time limit (blocking reads are interrupted when it runs out), Play advances with
// unscaled time each frame, decoding the frames that are due into RGBA and uploading the newest,
// Stop rewinds, and LoopPointReached is raised when the last frame has been shown. A file that is
// not a video fails Prepare with Error() set. Its sound is decoded at Prepare into AudioTrack(). Owned by its caller;
// main thread.

#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/runtime/Runtime.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class VideoPlayer
{
public:
    explicit VideoPlayer(Runtime& runtime);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // True once the file is open with a decodable video stream; false (Error() says why) when it
    // is missing, not a video, or the time limit ran out.
    Task<bool> PrepareAsync(std::filesystem::path path, double timeoutSeconds);
    bool IsPrepared() const { return _decoder != nullptr; }
    bool IsPlaying() const { return _playing; }
    const std::string& Error() const { return _error; }
    int Width() const;
    int Height() const;
    double FrameRate() const;

    void Play();
    // Stops and rewinds to the first frame.
    void Stop();
    // Moves playback on by `seconds`; the frame loop calls it with the unscaled frame time.
    void Advance(double seconds);

    // The texture the frames go to; made at Prepare.
    std::shared_ptr<Texture2D> Texture() const { return _texture; }
    // The video's sound, decoded at Prepare; none for a video without audio. The caller plays it on
    // an audio source together with Play.
    const AudioClipPtr& AudioTrack() const { return _audio; }
    // Frames shown since Play.
    int64_t FramesShown() const { return _framesShown; }

    Event<> LoopPointReached;

    struct Decoder;

private:
    bool ShowDueFrames();

    Runtime& _runtime;
    FrameStepHandle _step;
    std::shared_ptr<Decoder> _decoder;
    std::shared_ptr<Texture2D> _texture;
    AudioClipPtr _audio;
    std::string _error;
    bool _playing = false;
    double _time = 0.0;
    int64_t _framesShown = 0;
};

} // namespace Engine
