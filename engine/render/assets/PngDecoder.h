#pragma once
// Decodes PNG files to 8-bit RGBA with rows bottom first, as textures keep them. Only PNG is read
// (stb_image built with its PNG decoder alone: the other decoders misread damaged files), the chunks
// must be whole and their checksums right, and the size in the header is checked against the caps
// before any pixel memory is taken. Stateless; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

struct DecodedImage
{
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels; // Width * Height * 4 bytes, bottom row first
};

class PngDecoder
{
public:
    static constexpr int MaxSide = 8192;                   // pixels per side
    static constexpr int64_t MaxPixels = 32 * 1024 * 1024; // 128 MB of RGBA

    // nullopt with `error` set when the bytes are not a PNG file, the file is cut short or damaged, or the
    // image is empty or over the caps.
    static std::optional<DecodedImage> Decode(std::span<const uint8_t> bytes, std::string& error);
};

} // namespace Engine
