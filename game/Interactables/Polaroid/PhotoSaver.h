#pragma once
// The store of photos on the device: a texture saved as "Photo (N).jpg" (JPEG, quality 95) in the "Polaroid"
// folder of the data folder, N running through a ring of 12 kept under the preference "PHOTO_COUNT", and photos
// read back into textures. Static members only, no state between calls: the runtime passed in gives the data
// folder, the preferences and the renderer's read-back. Main thread only; an asynchronous save completes in a
// later frame, and several may be in flight, each with its own number.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Engine
{
class Runtime;
class Texture;
class Texture2D;
} // namespace Engine

class PhotoSaver
{
public:
    static constexpr int MAX_PHOTO_COUNT = 12;
    static constexpr const char* FOLDER_NAME = "Polaroid";
    static constexpr const char* PHOTO_NAME = "Photo ({0}).jpg";
    static constexpr const char* PHOTO_COUNT = "PHOTO_COUNT";
    static constexpr int Quality = 95;

    // The number the next saved photo gets; a missing key is stored as 0 and gives 0.
    static int GetPhotoCount(Engine::Runtime& runtime);
    // Stores `count`, less 12 once when it is 12 or more.
    static void SetPhotoCount(Engine::Runtime& runtime, int count);
    static std::filesystem::path PhotoPath(Engine::Runtime& runtime, int id);
    static bool HasPhoto(Engine::Runtime& runtime, int photoID);
    // The photo as a readable RGBA32 texture with mips, the image's size; null (logged) when the file is missing
    // or is not a readable image.
    static std::shared_ptr<Engine::Texture2D> LoadPhoto(Engine::Runtime& runtime, int photoID);
    // False and a null texture when the photo is missing or cannot be read.
    static bool TryLoadPhoto(Engine::Runtime& runtime, int photoID, std::shared_ptr<Engine::Texture2D>& texture);

    // Saves `source` (a 2D or render texture) under the next number, which is taken whatever happens next.
    // `done`, when given, hears true once the file is written and false when there is no source, the pixels
    // cannot be read back or encoded, or the file cannot be written. With `asynchronous` false the call waits for
    // the pixels and has called `done` when it returns.
    static void SaveTextureToFile(Engine::Runtime& runtime, const std::shared_ptr<Engine::Texture>& source,
                                  bool asynchronous, std::function<void(bool)> done = {});
};
