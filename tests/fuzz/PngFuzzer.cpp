// PNG files through the engine's decoder (PngDecoder, with its own instrumented copy of stb_image), then as the
// texture loader and the UI take them: Texture2D::FromImage (without a graphics context the upload is skipped)
// and a sprite asset naming the file as its texture. A decoded image must keep the decoder's promises.
#include "FuzzContent.h"
#include "SilentLog.h"

#include "engine/render/assets/PngDecoder.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/ui/Sprite.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void Fail(const Engine::DecodedImage& image, const char* what)
{
    std::fprintf(stderr, "[PngFuzzer] %dx%d image (%zu bytes): %s\n", image.Width, image.Height, image.Pixels.size(),
                 what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    std::optional<Engine::DecodedImage> image = Engine::PngDecoder::Decode({data, size}, error);
    if (!image)
    {
        if (error.empty())
        {
            std::fprintf(stderr, "[PngFuzzer] a refused file comes without a reason\n");
            std::abort();
        }
        return 0;
    }
    if (image->Width <= 0 || image->Height <= 0 || image->Width > Engine::PngDecoder::MaxSide ||
        image->Height > Engine::PngDecoder::MaxSide ||
        int64_t{image->Width} * image->Height > Engine::PngDecoder::MaxPixels)
        Fail(*image, "outside the caps");
    if (image->Pixels.size() != static_cast<size_t>(image->Width) * static_cast<size_t>(image->Height) * 4)
        Fail(*image, "the pixels do not fill the image");

    // Only files that decode go on: the loaders below decode again, and refusals were seen above.
    std::shared_ptr<Engine::Texture2D> texture = Engine::Texture2D::FromImage({data, size}, error, "Fuzz");
    if (!texture || texture->Width() != image->Width || texture->Height() != image->Height ||
        texture->RawDataSize() != image->Pixels.size())
        Fail(*image, "the texture loader makes a different texture");
    texture.reset();

    Fuzz::FuzzContent& content = Fuzz::FuzzContent::Get();
    std::string path = content.Write("Image", data, size, ".png") + ".png";
    Engine::AssetDatabase assets(content.Root());
    Engine::Sprite::FromJson(nlohmann::json::object({{"texture", path}}), assets, error);
    return 0;
}
