/*
 * Encodes and decodes JPEG in memory, turning libjpeg's callback errors into a return value and a
 * message. Encode and Decode check sizes and own the C++ buffers, while EncodeRows and DecodeRows
 * make the libjpeg calls and are the places a longjmp lands. Decode goes through DecodeRows twice,
 * first for the header alone and then for the pixels, so the size is checked before memory is
 * taken. JPEG stores the top row first, so both directions flip the rows. The error string is
 * written only on failure.
 */
#include "engine/render/assets/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace Engine
{

namespace
{

// libjpeg's default error handler ends the process; this one jumps back to the call with the message kept.
// The functions that set the jump point hold no objects with destructors across it.
struct ErrorManager
{
    // Must stay the first member: the handlers get a pointer to this base and cast it to the whole
    // ErrorManager.
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->Message);
    // libjpeg requires that error_exit does not return, so control goes back to the setjmp in
    // EncodeRows or DecodeRows, which destroys the codec state.
    std::longjmp(manager->Jump, 1);
}

// Warnings (such as data that ends early) would otherwise leave a half-grey image behind without a word.
void OnMessage(j_common_ptr info, int level)
{
    // Level -1 is a warning and is treated as fatal; levels from 0 up are trace messages and are
    // dropped.
    if (level < 0)
    {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        (*info->err->format_message)(info, manager->Message);
        std::longjmp(manager->Jump, 1);
    }
}

// Samples per pixel of the formats JPEG can take; 0 for the others.
int EncodedComponents(TextureFormat format)
{
    // The result also serves as the bytes per pixel, since each accepted format has 8-bit
    // channels.
    switch (format)
    {
    case TextureFormat::RGBA32:
    case TextureFormat::SRGBA32:
        return 4;
    case TextureFormat::R8:
    case TextureFormat::Alpha8:
        return 1;
    default:
        return 0;
    }
}

// Returns false with `message` filled when libjpeg reported an error. `out` and `outSize` are libjpeg's
// memory destination, freed by the caller.
bool EncodeRows(const uint8_t* pixels, int width, int height, int bytesPerPixel, int quality, unsigned char** out,
                unsigned long* outSize, char* message)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = &OnError;
    errors.Message[0] = '\0';
    // setjmp returns 0 when first called and 1 after a handler's longjmp, so this block runs only
    // on failure. It must come before the first libjpeg call that can fail.
    if (setjmp(errors.Jump) != 0)
    {
        std::strncpy(message, errors.Message, JMSG_LENGTH_MAX);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = bytesPerPixel;
    // Must be set before jpeg_set_defaults, which picks the file's colour space from it.
    // JCS_EXT_RGBA is a libjpeg-turbo extension whose fourth byte is ignored on input.
    info.in_color_space = bytesPerPixel == 4 ? JCS_EXT_RGBA : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    // TRUE keeps the quantization values within 8 bits, as baseline JPEG needs, even at low
    // quality.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * bytesPerPixel;
    while (info.next_scanline < info.image_height)
    {
        // The file's first row is the image's top, the pixels' last.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + stride * (height - 1 - info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes the end marker and stores the final buffer and length in out and outSize, so neither
    // is complete before this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Selects how far DecodeRows goes; with Header it returns after setting width and height and does
// not touch pixels.
enum class DecodeStep
{
    Header,
    Pixels,
};

// Reads the header (with `pixels` null) or the whole image into `pixels` (width * height * 4, top row first).
bool DecodeRows(std::span<const uint8_t> bytes, DecodeStep step, int& width, int& height, uint8_t* pixels,
                char* message)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = &OnError;
    errors.Base.emit_message = &OnMessage;
    errors.Message[0] = '\0';
    if (setjmp(errors.Jump) != 0)
    {
        std::strncpy(message, errors.Message, JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from the caller's bytes without copying them, so they must stay alive
    // until the destroy call.
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    if (step == DecodeStep::Pixels)
    {
        // Has to sit between jpeg_read_header, which sets a default output colour space, and
        // jpeg_start_decompress, which fixes it. Grey files are expanded to four channels too.
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        const size_t stride = static_cast<size_t>(width) * 4;
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        // Allowed only after jpeg_start_decompress and once every row is read; the header step
        // goes straight to destroy.
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool JpegCodec::IsJpeg(std::span<const uint8_t> bytes)
{
    // The length test comes first, so shorter input is simply false. The third byte is the 0xff
    // that opens the next marker.
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

std::vector<uint8_t> JpegCodec::Encode(std::span<const uint8_t> pixels, int width, int height, TextureFormat format,
                                       int quality, std::string& error)
{
    std::vector<uint8_t> result;
    const int bytesPerPixel = EncodedComponents(format);
    if (bytesPerPixel == 0)
    {
        error = "JPEG takes 8-bit pixels only";
        return result;
    }
    // 65500 is libjpeg's own limit per side.
    if (width <= 0 || height <= 0 || width > 65500 || height > 65500)
    {
        error = "a JPEG image is 1 to 65500 pixels a side";
        return result;
    }
    // The cast makes the product size_t instead of int. A 2 x 3 RGBA image needs 24 bytes; extra
    // bytes are accepted and ignored.
    if (pixels.size() < static_cast<size_t>(width) * height * bytesPerPixel)
    {
        error = "the pixels are fewer than the image's size";
        return result;
    }
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool encoded =
        EncodeRows(pixels.data(), width, height, bytesPerPixel, std::clamp(quality, 1, 100), &out, &outSize, message);
    if (encoded)
        result.assign(out, out + outSize);
    else
        error = std::string("the JPEG encoder failed: ") + message;
    std::free(out);
    return result;
}

std::optional<DecodedImage> JpegCodec::Decode(std::span<const uint8_t> bytes, std::string& error)
{
    if (!IsJpeg(bytes))
    {
        error = "not a readable JPEG image (no JPEG start marker)";
        return std::nullopt;
    }
    char message[JMSG_LENGTH_MAX] = {};
    DecodedImage image;
    if (!DecodeRows(bytes, DecodeStep::Header, image.Width, image.Height, nullptr, message))
    {
        error = std::string("the JPEG file is damaged: ") + message;
        return std::nullopt;
    }
    // The pixel count is computed in 64 bits, since two sides that each pass could overflow an int
    // when multiplied.
    if (image.Width <= 0 || image.Height <= 0 || image.Width > PngDecoder::MaxSide ||
        image.Height > PngDecoder::MaxSide || static_cast<int64_t>(image.Width) * image.Height > PngDecoder::MaxPixels)
    {
        error = "the JPEG image is " + std::to_string(image.Width) + " x " + std::to_string(image.Height) +
                " pixels, over the size images may have";
        return std::nullopt;
    }
    std::vector<uint8_t> topFirst(static_cast<size_t>(image.Width) * image.Height * 4);
    if (!DecodeRows(bytes, DecodeStep::Pixels, image.Width, image.Height, topFirst.data(), message))
    {
        error = std::string("the JPEG file is damaged: ") + message;
        return std::nullopt;
    }
    const size_t stride = static_cast<size_t>(image.Width) * 4;
    image.Pixels.resize(topFirst.size());
    // With a height of 3, output row 0 is copied from decoded row 2, row 1 from row 1 and row 2
    // from row 0.
    for (int y = 0; y < image.Height; ++y)
        std::memcpy(image.Pixels.data() + stride * y, topFirst.data() + stride * (image.Height - 1 - y), stride);
    return image;
}

} // namespace Engine
