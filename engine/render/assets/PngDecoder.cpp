/*
 * Decodes a PNG held in memory in stages, each run only when the one before passed: signature,
 * file size, chunk walk, header dimensions, pixels. A failing stage sets the error text and ends
 * the call without an image. On success the pixels are copied into a vector and the decoder's own
 * buffer is freed.
 */
#include "engine/render/assets/PngDecoder.h"

#include <fmt/format.h>

#include <array>
#include <climits>
#include <cstring>

// Our own copy of the decoder, private to this file and limited to PNG.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace Engine
{

namespace
{
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores numbers high byte first: 00 00 01 02 reads as 258. Widening to uint32_t before the
// shift keeps a top byte of 0x80 or more out of an int's sign bit.
uint32_t ReadBigEndian(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Each table entry holds the result of eight shift steps for one byte value, so the main loop
// handles a byte at a time. The table is a local static, which the language builds once even when
// several threads arrive together.
uint32_t Crc32(const uint8_t* data, size_t size)
{
    static const auto table = []
    {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// stb_image trusts chunk lengths and checksums, and copies from a null buffer for an empty first
// image data chunk; it only gets files whose chunks are whole, checksummed and end with IEND.
bool CheckChunks(std::span<const uint8_t> bytes, std::string& error)
{
    size_t at = sizeof kSignature;
    while (true)
    {
        // A chunk takes at least 12 bytes: length, type and checksum, 4 each. The position starts
        // at 8, which the signature check covers, and never passes the end, so the subtraction
        // cannot wrap.
        if (bytes.size() - at < 12)
        {
            error = "the PNG file is cut short";
            return false;
        }
        const uint32_t length = ReadBigEndian(bytes.data() + at);
        // Subtracting from the size avoids a sum that a huge length could overflow.
        if (length > bytes.size() - at - 12)
        {
            error = "the PNG file is cut short";
            return false;
        }
        const uint8_t* type = bytes.data() + at + 4;
        // The checksum covers type and data but not the length field, and lies right after the
        // data.
        if (Crc32(type, 4 + static_cast<size_t>(length)) != ReadBigEndian(type + 4 + length))
        {
            error = fmt::format("the PNG chunk at byte {} is damaged (checksum mismatch)", at);
            return false;
        }
        if (std::memcmp(type, "IDAT", 4) == 0 && length == 0)
        {
            error = "the PNG file has an empty image data chunk";
            return false;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            return true;
        at += 12 + static_cast<size_t>(length);
    }
}

const char* Reason()
{
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? reason : "unknown fault";
}
} // namespace

std::optional<DecodedImage> PngDecoder::Decode(std::span<const uint8_t> bytes, std::string& error)
{
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    {
        error = "not a readable PNG image (no PNG signature)";
        return std::nullopt;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX))
    {
        error = "the PNG file is larger than 2 GB";
        return std::nullopt;
    }
    if (!CheckChunks(bytes, error))
        return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &w, &h, &channels) == 0)
    {
        error = fmt::format("not a readable PNG image ({})", Reason());
        return std::nullopt;
    }
    if (w <= 0 || h <= 0)
    {
        error = fmt::format("the PNG image is {}x{} pixels", w, h);
        return std::nullopt;
    }
    // The product is taken in 64 bits. Both caps are needed: 8192x8192 passes the side limit but
    // has 67108864 pixels, twice MaxPixels, while 8192x4096 just fits.
    if (w > MaxSide || h > MaxSide || static_cast<int64_t>(w) * h > MaxPixels)
    {
        error = fmt::format("the PNG image is {}x{} pixels; at most {} per side and {} in all load", w, h, MaxSide,
                            MaxPixels);
        return std::nullopt;
    }

    // The flip setting belongs to the calling thread, so it is set on each call, whichever thread
    // that is.
    stbi_set_flip_vertically_on_load_thread(1);
    int decodedW = 0;
    int decodedH = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &decodedW, &decodedH, &channels, 4);
    if (data == nullptr)
    {
        error = fmt::format("the PNG image cannot be decoded ({})", Reason());
        return std::nullopt;
    }
    // The copy below is sized from the header's w and h; a smaller decoded image would make it
    // read past the buffer.
    if (decodedW != w || decodedH != h)
    {
        stbi_image_free(data);
        error = "the PNG image changed size while decoding";
        return std::nullopt;
    }
    DecodedImage image;
    image.Width = w;
    image.Height = h;
    image.Pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

} // namespace Engine
