/*
 * Saves textures as numbered JPEG files and loads them back. SaveTextureToFile takes a number from
 * the stored counter and requests the pixels from the GPU; when they arrive, WritePhoto checks,
 * encodes and writes them, and Finish reports the result. Loading goes from the number through
 * PhotoPath to the file's bytes and a decoded texture. The counter wraps around, so the thirteenth
 * photo replaces the first.
 */
#include "Interactables/Polaroid/PhotoSaver.h"

#include "engine/core/Log.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/JpegCodec.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PreferenceStore.h"

#include <fmt/format.h>

#include <system_error>
#include <utility>
#include <vector>

namespace
{

// The callback is optional, and calling an empty std::function would throw.
void Finish(const std::function<void(bool)>& done, bool saved)
{
    if (done)
        done(saved);
}

// The completion step of one save: the read-back's pixels encoded and written under `id`.
bool WritePhoto(Engine::Runtime& runtime, int id, const Engine::AsyncGPUReadbackRequest& request, int width, int height,
                Engine::TextureFormat format)
{
    if (request.HasError())
    {
        Engine::Log::Error("[PhotoSaver] The photo's pixels could not be read back");
        return false;
    }
    // The read-back holds the texture's own format: its size must be the size that format gives, whatever its
    // bytes per pixel.
    const std::span<const uint8_t> pixels = request.Bytes();
    // The cast comes first so that the whole product is computed as size_t. A 512 x 512 photo at 4
    // bytes per pixel must give exactly 1,048,576 bytes; any other size would make the encoder
    // misread the rows.
    if (pixels.size() != static_cast<size_t>(width) * height * Engine::BytesPerPixel(format))
    {
        Engine::Log::Error("[PhotoSaver] The photo's read-back holds {} bytes, not {} x {} pixels", pixels.size(),
                           width, height);
        return false;
    }
    std::string error;
    const std::vector<uint8_t> jpeg =
        Engine::JpegCodec::Encode(pixels, width, height, format, PhotoSaver::Quality, error);
    // An empty result is how a failed encode shows; the reason is in the error string.
    if (jpeg.empty())
    {
        Engine::Log::Error("[PhotoSaver] The photo cannot be encoded: {}", error);
        return false;
    }
    // Ensured on each save, so a folder removed while the game runs is made again.
    if (!runtime.Data().EnsureFolder(PhotoSaver::FOLDER_NAME))
    {
        Engine::Log::Error("[PhotoSaver] The photo folder cannot be made");
        return false;
    }
    const std::filesystem::path path = PhotoSaver::PhotoPath(runtime, id);
    if (!Engine::AtomicFile::Write(path, jpeg))
    {
        Engine::Log::Error("[PhotoSaver] The photo cannot be written to {}", path.string());
        return false;
    }
    return true;
}

} // namespace

namespace
{
// Into the ring of numbers 0..11 from any stored value: a counter set far out by other means would otherwise write
// photos outside the ring, which then never get reused.
int InRing(int count)
{
    // The remainder in C++ takes the sign of the dividend, so one step is not enough for negative
    // values: -1 gives -1, plus 12 is 11. The second remainder brings 12 to 23 back into range, so
    // 12 gives 0 and 25 gives 1.
    return ((count % PhotoSaver::MAX_PHOTO_COUNT) + PhotoSaver::MAX_PHOTO_COUNT) % PhotoSaver::MAX_PHOTO_COUNT;
}
} // namespace

// A stored value outside the ring is mapped for the caller only; the preference itself stays as it
// is until the next SetPhotoCount.
int PhotoSaver::GetPhotoCount(Engine::Runtime& runtime)
{
    Engine::PreferenceStore& preferences = runtime.Preferences();
    if (!preferences.HasKey(PHOTO_COUNT))
        preferences.SetInt(PHOTO_COUNT, 0);
    return InRing(preferences.GetInt(PHOTO_COUNT, 0));
}

void PhotoSaver::SetPhotoCount(Engine::Runtime& runtime, int count)
{
    Engine::Log::Info("BEGORE: {}", count);
    count = InRing(count);
    Engine::Log::Info("AFTER: {}", count);
    runtime.Preferences().SetInt(PHOTO_COUNT, count);
}

std::filesystem::path PhotoSaver::PhotoPath(Engine::Runtime& runtime, int id)
{
    // Taken from the runtime on each call rather than kept: every runtime (and every test) has its own folder.
    return runtime.Data().File(FOLDER_NAME) / fmt::format(fmt::runtime(PHOTO_NAME), id);
}

bool PhotoSaver::HasPhoto(Engine::Runtime& runtime, int photoID)
{
    // With the error code overload a file system failure reads as no photo instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(PhotoPath(runtime, photoID), error);
}

std::shared_ptr<Engine::Texture2D> PhotoSaver::LoadPhoto(Engine::Runtime& runtime, int photoID)
{
    const std::filesystem::path path = PhotoPath(runtime, photoID);
    std::optional<std::vector<uint8_t>> bytes = Engine::AtomicFile::ReadBytes(path);
    if (!bytes)
    {
        Engine::Log::Error("[PhotoSaver] No photo at {}", path.string());
        return nullptr;
    }
    // The 2 x 2 size is only a start, as LoadImage gives the texture the size of the decoded
    // image.
    auto texture =
        std::make_shared<Engine::Texture2D>(2, 2, Engine::TextureFormat::RGBA32, true, path.filename().string());
    if (!texture->LoadImage(*bytes))
        return nullptr;
    return texture;
}

bool PhotoSaver::TryLoadPhoto(Engine::Runtime& runtime, int photoID, std::shared_ptr<Engine::Texture2D>& texture)
{
    // Asking first keeps a missing photo out of the error log, where LoadPhoto would report it.
    // The caller's texture is overwritten either way.
    texture = HasPhoto(runtime, photoID) ? LoadPhoto(runtime, photoID) : nullptr;
    return texture != nullptr;
}

void PhotoSaver::SaveTextureToFile(Engine::Runtime& runtime, const std::shared_ptr<Engine::Texture>& source,
                                   bool asynchronous, std::function<void(bool)> done)
{
    // Taken and advanced before the read-back starts, so a second save begun meanwhile gets the
    // next number. After number 11 the counter is stored as 0. A save that fails still uses up its
    // number, and an older photo under it stays.
    const int id = GetPhotoCount(runtime);
    SetPhotoCount(runtime, id + 1);

    // A null source fails both casts, so it ends here as well and is reported as false.
    const bool suitable = std::dynamic_pointer_cast<Engine::Texture2D>(source) != nullptr ||
                          std::dynamic_pointer_cast<Engine::RenderTexture>(source) != nullptr;
    auto* renderer = runtime.GetSubsystem<Engine::RenderSystem>();
    if (!suitable || renderer == nullptr)
    {
        if (suitable)
            Engine::Log::Error("[PhotoSaver] No renderer to read the photo back from");
        Finish(done, false);
        return;
    }
    // Copied now because the callback may run in a later frame; it then needs nothing from the
    // source texture.
    const int width = source->Width();
    const int height = source->Height();
    const Engine::TextureFormat format = source->Format();
    // The runtime is captured by reference and has to outlive the read-back. The callback is moved
    // in, so the local one must not be used after this.
    auto onReady =
        [&runtime, id, width, height, format, done = std::move(done)](Engine::AsyncGPUReadbackRequest& request)
    { Finish(done, WritePhoto(runtime, id, request, width, height, format)); };
    Engine::AsyncGPUReadbackRequest request = renderer->Readback().Request(source, 0, std::move(onReady));
    // Waiting here runs the completion step, so the photo is written or has failed before the call
    // returns.
    if (!asynchronous)
        request.WaitForCompletion();
}
