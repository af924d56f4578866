#pragma once
// One open video file and its decoder: reads packets, decodes the next frame and converts it to
// RGBA (top row first). Used by VideoPlayer and by benches that decode without uploading.
// One thread at a time.

#include "engine/audio/DecodedAudio.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Engine
{

class VideoDecoder
{
public:
    // Opens the local file `path` as MP4, QuickTime, WebM or Matroska, never another container or
    // anything but the file itself; throws std::runtime_error with the reason when it cannot, or when reading
    // takes past `deadline`.
    VideoDecoder(const std::filesystem::path& path, std::chrono::steady_clock::time_point deadline);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    double FrameRate() const { return _frameRate; }
    // Decodes the next frame; false at the end of the stream. Time() is its presentation time.
    bool DecodeNext();
    // Converts the decoded frame into Rgba().
    void ConvertToRgba();
    double Time() const { return _frameTime; }
    const std::vector<uint8_t>& Rgba() const { return _rgba; }
    // Back to the first frame.
    void Rewind();
    // The file's first audio track as 16-bit PCM (mono or stereo, at most MaxAudioSeconds); none when it
    // has no audio stream. Throws std::runtime_error as the constructor does.
    static std::optional<DecodedAudio> DecodeAudio(const std::filesystem::path& path,
                                                   std::chrono::steady_clock::time_point deadline);
    static constexpr int MaxAudioSeconds = 120;
    // No time limit once open.
    void ClearDeadline() { _deadline = std::chrono::steady_clock::time_point::max(); }

private:
    static int Interrupt(void* self);
    void Release();

    AVFormatContext* _format = nullptr;
    AVCodecContext* _codec = nullptr;
    AVFrame* _frame = nullptr;
    AVPacket* _packet = nullptr;
    SwsContext* _scale = nullptr;
    int _stream = -1;
    int _width = 0, _height = 0;
    double _frameRate = 0.0, _timeBase = 0.0, _frameTime = 0.0;
    bool _flushing = false;
    bool _packetHeld = false;
    std::vector<uint8_t> _rgba;
    std::atomic<std::chrono::steady_clock::time_point> _deadline;
};

} // namespace Engine
