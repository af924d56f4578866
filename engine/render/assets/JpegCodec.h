#pragma once
// JPEG encoding of raw pixels and decoding of JPEG files, through libjpeg-turbo. Pixels are rows bottom first,
// tightly packed, as textures and read-backs keep them. Decoding checks the size in the header against
// PngDecoder's caps before any pixel memory is taken; a damaged or cut file is a clear error, never a crash.
// Stateless; any thread.

#include "engine/render/assets/PngDecoder.h"
#include "engine/render/assets/Texture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class JpegCodec
{
public:
    // Whether the bytes start like a JPEG file (the start-of-image marker).
    static bool IsJpeg(std::span<const uint8_t> bytes);

    // A JPEG file of `pixels` (`width` x `height` in `format`, rows bottom first) at `quality` 1..100. Four-byte
    // formats keep their colour (alpha is dropped), one-byte formats give a grey image; float formats are not
    // encoded. Empty with `error` set when the format cannot be encoded or the pixels are short of the size.
    static std::vector<uint8_t> Encode(std::span<const uint8_t> pixels, int width, int height, TextureFormat format,
                                       int quality, std::string& error);

    // 8-bit RGBA, bottom row first, alpha 255. nullopt with `error` set when the bytes are not a JPEG file, the
    // file is damaged or cut short, or the image is empty or over the caps.
    static std::optional<DecodedImage> Decode(std::span<const uint8_t> bytes, std::string& error);
};

} // namespace Engine
