// PNG files through both of the engine's decoders: the texture loader's (RenderAssets hands the file's bytes to
// Texture2D::FromImage; without a graphics context the upload is skipped, so this is the CPU decode alone) and
// the UI's (a sprite asset naming the file as its texture).
#include "FuzzContent.h"
#include "SilentLog.h"

#include "engine/render/assets/Texture2D.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/ui/Sprite.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    std::shared_ptr<Engine::Texture2D> texture = Engine::Texture2D::FromImage({data, size}, error, "Fuzz");
    if (texture && texture->RawDataSize() != static_cast<size_t>(texture->Width()) * texture->Height() * 4)
    {
        std::fprintf(stderr, "[PngFuzzer] %dx%d texture holds %zu bytes\n", texture->Width(), texture->Height(),
                     texture->RawDataSize());
        std::abort();
    }
    texture.reset();

    Fuzz::FuzzContent& content = Fuzz::FuzzContent::Get();
    std::string path = content.Write("Image", data, size, ".png") + ".png";
    Engine::AssetDatabase assets(content.Root());
    Engine::Sprite::FromJson(nlohmann::json::object({{"texture", path}}), assets, error);
    return 0;
}
