#pragma once
// One animated AVIF sequence opened with libavif: the file's bytes (owned here, so they stay put while libavif
// reads them in place), the decoder, and an 8-bit RGBA buffer frames are converted into. Strict parsing is on.
// The steps are separate so a caller can report which one failed. Made and destroyed on the main thread;
// DecodeInto may run on a worker while nothing else touches the decoder (one decode in flight).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class AvifDecoder
{
public:
    // libavif's result codes the callers test.
    static constexpr int ResultOk = 0;
    static constexpr int ResultNoImagesRemaining = 16;
    // libavif's codec choices, in its numbering (0 picks any).
    static constexpr int CodecAuto = 0;

    ~AvifDecoder();
    AvifDecoder(const AvifDecoder&) = delete;
    AvifDecoder& operator=(const AvifDecoder&) = delete;

    // Null when libavif cannot make a decoder. `maxThreads` is given to libavif for decoding and conversion.
    static std::unique_ptr<AvifDecoder> Create(int codecChoice, int maxThreads);

    // Takes the file's bytes as input; a libavif result.
    int SetInput(std::vector<uint8_t> bytes);
    // Reads the container; a libavif result. After Ok: Width, Height, ImageCount, Duration.
    int Parse();
    int Width() const;
    int Height() const;
    int ImageCount() const;
    // Seconds of one playback.
    double Duration() const;
    // Allocates the RGBA buffer for the parsed size.
    void PrepareRgb();

    // Decodes image `index` and converts it to RGBA; a libavif result. With Ok and an index inside the
    // sequence, `pixelCount` bytes (at most the image's w*h*4) are copied to `target`, top row last so the
    // rows run bottom first as textures hold them.
    int DecodeInto(int index, uint8_t* target, size_t pixelCount);

    static std::string ResultToString(int result);

private:
    AvifDecoder() = default;

    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Engine
