/*
 * Wraps a libavif decoder so that frames come out as 8-bit RGBA with the bottom row first. The
 * calls run Create, SetInput, Parse, PrepareRgb, then DecodeInto for each frame; the size, count
 * and duration getters read what Parse stored in the decoder. State holds the decoder, its input
 * bytes and one conversion buffer that each converted frame overwrites.
 */
#include "engine/video/AvifDecoder.h"

#include <avif/avif.h>

#include <algorithm>
#include <cstring>

namespace Engine
{

struct AvifDecoder::State
{
    avifDecoder* Decoder = nullptr;
    std::vector<uint8_t> Bytes;
    avifRGBImage Rgb{};
    bool RgbAllocated = false;
    int MaxThreads = 1;
};

AvifDecoder::~AvifDecoder()
{
    if (!_state)
        return;
    if (_state->RgbAllocated)
        avifRGBImageFreePixels(&_state->Rgb);
    if (_state->Decoder != nullptr)
        avifDecoderDestroy(_state->Decoder);
}

std::unique_ptr<AvifDecoder> AvifDecoder::Create(int codecChoice, int maxThreads)
{
    avifDecoder* decoder = avifDecoderCreate();
    if (decoder == nullptr)
        return nullptr;
    std::unique_ptr<AvifDecoder> result(new AvifDecoder());
    result->_state = std::make_unique<State>();
    result->_state->Decoder = decoder;
    // Zero and negative thread counts become 1.
    result->_state->MaxThreads = std::max(1, maxThreads);
    decoder->codecChoice = static_cast<avifCodecChoice>(codecChoice);
    decoder->maxThreads = result->_state->MaxThreads;
    // Tracks when the file has them (sequences), else the still image: a one-image file is a still.
    decoder->requestedSource = AVIF_DECODER_SOURCE_AUTO;
    decoder->allowProgressive = AVIF_FALSE;
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    // Files come from content and streamed folders alike: malformed ones are refused rather than guessed at.
    decoder->strictFlags = AVIF_STRICT_ENABLED;
    decoder->alphaPresent = AVIF_FALSE;
    // The caps every image and authored list has, checked before anything is allocated for them.
    decoder->imageSizeLimit = 8192u * 8192u;
    decoder->imageCountLimit = 65536u;
    return result;
}

int AvifDecoder::SetInput(std::vector<uint8_t> bytes)
{
    // The bytes move into State before their address is handed over, because libavif keeps the
    // pointer and makes no copy.
    _state->Bytes = std::move(bytes);
    return avifDecoderSetIOMemory(_state->Decoder, _state->Bytes.data(), _state->Bytes.size());
}

int AvifDecoder::Parse()
{
    return avifDecoderParse(_state->Decoder);
}

int AvifDecoder::Width() const
{
    return static_cast<int>(_state->Decoder->image->width);
}

int AvifDecoder::Height() const
{
    return static_cast<int>(_state->Decoder->image->height);
}

int AvifDecoder::ImageCount() const
{
    return _state->Decoder->imageCount;
}

double AvifDecoder::Duration() const
{
    return _state->Decoder->duration;
}

void AvifDecoder::PrepareRgb()
{
    // A repeated call frees the earlier pixels first, so the buffer can follow a newly parsed
    // size.
    if (_state->RgbAllocated)
        avifRGBImageFreePixels(&_state->Rgb);
    // The defaults take width and height from the parsed image, so Parse must have succeeded; the
    // lines below set the output format.
    avifRGBImageSetDefaults(&_state->Rgb, _state->Decoder->image);
    _state->Rgb.format = AVIF_RGB_FORMAT_RGBA;
    _state->Rgb.isFloat = AVIF_FALSE;
    _state->Rgb.chromaUpsampling = AVIF_CHROMA_UPSAMPLING_FASTEST;
    _state->Rgb.chromaDownsampling = AVIF_CHROMA_DOWNSAMPLING_FASTEST;
    _state->Rgb.avoidLibYUV = AVIF_FALSE;
    _state->Rgb.ignoreAlpha = AVIF_TRUE;
    // Eight bits in four channels give the 4 bytes a pixel that DecodeInto counts on.
    _state->Rgb.depth = 8;
    avifRGBImageAllocatePixels(&_state->Rgb);
    _state->RgbAllocated = true;
}

int AvifDecoder::DecodeInto(int index, uint8_t* target, size_t pixelCount)
{
    // A negative index decodes image 0. Going through the indexes in order is cheapest, since a
    // jump makes libavif start again from a keyframe.
    avifResult result = avifDecoderNthImage(_state->Decoder, static_cast<uint32_t>(std::max(index, 0)));
    if (result != AVIF_RESULT_OK || index >= _state->Decoder->imageCount || !_state->RgbAllocated)
        return result;
    const avifImage* image = _state->Decoder->image;
    // A frame of another size than the first would not fit the buffer made for it.
    if (image->width != _state->Rgb.width || image->height != _state->Rgb.height)
        return AVIF_RESULT_INVALID_IMAGE_GRID;
    result = avifImageYUVToRGB(image, &_state->Rgb);
    if (result != AVIF_RESULT_OK)
        return result;
    const size_t rowBytes = static_cast<size_t>(_state->Rgb.width) * 4;
    // Only whole rows that fit are copied, and pixelCount is in bytes. For a 100 by 50 image,
    // 10,000 bytes hold 10,000 / 400 = 25 rows, and target row 0 takes source row 49.
    const size_t rows = std::min<size_t>(_state->Rgb.height, pixelCount / rowBytes);
    for (size_t row = 0; row < rows; ++row)
        std::memcpy(target + row * rowBytes, _state->Rgb.pixels + (_state->Rgb.height - 1 - row) * _state->Rgb.rowBytes,
                    rowBytes);
    return AVIF_RESULT_OK;
}

std::string AvifDecoder::ResultToString(int result)
{
    return avifResultToString(static_cast<avifResult>(result));
}

} // namespace Engine
