/*
 * Saves photos through a real RenderSystem on a headless context and reads the JPEG files back
 * from a temporary data folder. Photo makes a one-colour texture, Save hands it to PhotoSaver and
 * reports what the callback heard, and Saved decodes the file for a given number. The number comes
 * from the PHOTO_COUNT preference, which names the next file to write and stays within 0 to 11. A
 * test that wants a photo's number therefore reads the counter before it saves.
 */
#include "support/RuntimeFixture.h"

#include "Interactables/Polaroid/PhotoSaver.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/assets/JpegCodec.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/window/HeadlessContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using namespace Engine;

namespace
{
// Photos saved through the real renderer's read-back into a data folder of the test's own.
class PhotoSaverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The context is opened before the RenderSystem is added, because the renderer needs it
        // from its construction on.
        std::string error;
        ASSERT_TRUE(_context.Open(error)) << error;
        Runtime = std::make_unique<Engine::Runtime>(TestSupport::TestRuntimeOptions(_folder), &_clock);
        RenderSystemOptions options;
        options.Width = 32;
        options.Height = 32;
        Runtime->AddSubsystem(std::make_unique<RenderSystem>(*Runtime, nullptr, options));
    }
    void TearDown() override
    {
        // The runtime goes first, so that the renderer it owns is destroyed while the context is
        // still open.
        Runtime.reset();
        _context.Close();
    }

    // A photo of one colour.
    static std::shared_ptr<Texture2D> Photo(int width, int height, TextureFormat format, Color color)
    {
        auto texture = std::make_shared<Texture2D>(width, height, format);
        std::vector<Color> pixels(static_cast<size_t>(width) * height, color);
        texture->SetPixels(pixels);
        texture->Apply(false);
        return texture;
    }
    // Saves synchronously; what `done` heard.
    std::optional<bool> Save(const std::shared_ptr<Texture>& source)
    {
        // Empty means the callback never ran, so comparing with true or false also fails when
        // nothing was heard. The callback writes to this local by reference, which works only
        // because a synchronous save calls it before returning.
        std::optional<bool> heard;
        PhotoSaver::SaveTextureToFile(*Runtime, source, false, [&](bool saved) { heard = saved; });
        return heard;
    }
    std::optional<DecodedImage> Saved(int id)
    {
        // A file that cannot be read and one that cannot be decoded both give an empty result; the
        // decoder's error text is dropped.
        std::optional<std::vector<uint8_t>> bytes = AtomicFile::ReadBytes(PhotoSaver::PhotoPath(*Runtime, id));
        std::string error;
        return bytes ? JpegCodec::Decode(*bytes, error) : std::nullopt;
    }

    TestSupport::TempDataFolder _folder;
    HeadlessContext _context;
    ManualClock _clock;
    std::unique_ptr<Engine::Runtime> Runtime;
};
} // namespace

TEST_F(PhotoSaverTest, ThirteenPhotosFillTheRingOfTwelveAndTheThirteenthOverwritesTheFirst)
{
    EXPECT_FALSE(Runtime->Preferences().HasKey("PHOTO_COUNT"));
    // At i = 11 the file is number 11 and the counter goes to (11 + 1) % 12 = 0; at i = 12 number
    // 0 is written again and the counter ends at 1.
    for (int i = 0; i < 13; ++i)
    {
        // Photo i is grey i * 16, so the file that holds it tells which photo it is.
        const float grey = static_cast<float>(i * 16) / 255.0f;
        ASSERT_EQ(Save(Photo(8, 8, TextureFormat::RGBA32, {grey, grey, grey, 1.0f})), true) << i;
        EXPECT_EQ(PhotoSaver::GetPhotoCount(*Runtime), (i + 1) % 12) << i;
    }
    EXPECT_EQ(PhotoSaver::PhotoPath(*Runtime, 11).filename(), "Photo (11).jpg");
    EXPECT_EQ(PhotoSaver::PhotoPath(*Runtime, 11).parent_path().filename(), "Polaroid");
    for (int id = 0; id < 12; ++id)
        EXPECT_TRUE(PhotoSaver::HasPhoto(*Runtime, id)) << id;
    EXPECT_FALSE(PhotoSaver::HasPhoto(*Runtime, 12));
    std::optional<DecodedImage> first = Saved(0);
    ASSERT_TRUE(first);
    // Grey 12 * 16 = 192 instead of the first photo's 0. JPEG is lossy, so a difference of 3 is
    // allowed.
    EXPECT_NEAR(first->Pixels[0], 12 * 16, 3) << "the thirteenth photo took number 0";
    std::optional<DecodedImage> eleventh = Saved(11);
    ASSERT_TRUE(eleventh);
    EXPECT_NEAR(eleventh->Pixels[0], 11 * 16, 3);
}

TEST_F(PhotoSaverTest, ACounterSetOutsideTheRingWrapsIntoIt)
{
    const struct
    {
        // 30 leaves 6 after two rounds of 12, and 23 leaves 11, whose successor is 0 again. For -1
        // the C++ remainder is -1, so a plain % would not give the 11 expected here.
        int Stored, Written, Next;
    } cases[] = {{30, 6, 7}, {23, 11, 0}, {-1, 11, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Stored);
        Runtime->Preferences().SetInt("PHOTO_COUNT", c.Stored);
        EXPECT_EQ(Save(Photo(4, 4, TextureFormat::RGBA32, Color(1, 0, 0, 1))), true);
        EXPECT_TRUE(PhotoSaver::HasPhoto(*Runtime, c.Written));
        // No file may appear under the raw counter value; it has to be wrapped before the path is
        // built.
        EXPECT_FALSE(PhotoSaver::HasPhoto(*Runtime, c.Stored));
        EXPECT_EQ(PhotoSaver::GetPhotoCount(*Runtime), c.Next);
    }
}

TEST_F(PhotoSaverTest, EachFormatIsReadBackAtItsOwnSize)
{
    // A one-byte format fills a quarter of a four-byte buffer: sized by the format, the whole photo is there.
    struct Case
    {
        TextureFormat format;
        int width, height;
    };
    // None of the sizes is square, so a swapped width and height would show.
    for (const Case& c :
         {Case{TextureFormat::RGBA32, 24, 10}, Case{TextureFormat::SRGBA32, 9, 7}, Case{TextureFormat::R8, 20, 12}})
    {
        SCOPED_TRACE(static_cast<int>(c.format));
        // Read before the save, which moves the counter on to the next number.
        const int id = PhotoSaver::GetPhotoCount(*Runtime);
        ASSERT_EQ(Save(Photo(c.width, c.height, c.format, Color(0.8f, 0.8f, 0.8f, 1.0f))), true);
        std::optional<DecodedImage> saved = Saved(id);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Width, c.width);
        EXPECT_EQ(saved->Height, c.height);
        // Size minus 4 is the first byte of the last four-byte pixel. A plain 0.8 is about 204 of
        // 255, and the limit of 150 leaves room for compression.
        EXPECT_GT(saved->Pixels[(saved->Pixels.size() - 4)], 150) << "the last pixel is the photo's, not garbage";
    }
    // Float pixels do not make a JPEG file: refused, nothing written.
    const int id = PhotoSaver::GetPhotoCount(*Runtime);
    // The callback still runs and hears false. The three saves above took numbers 0 to 2, so no
    // earlier file can stand under this id.
    EXPECT_EQ(Save(Photo(4, 4, TextureFormat::RGBAFloat, Color(1, 1, 1, 1))), false);
    EXPECT_FALSE(PhotoSaver::HasPhoto(*Runtime, id));
}

TEST_F(PhotoSaverTest, NoSourceIsRefusedAtOnceAndStillTakesANumber)
{
    // The counter moves from 0 to 1 although no file was written, so numbers below the counter
    // need not all have a photo.
    EXPECT_EQ(Save(nullptr), false);
    EXPECT_FALSE(PhotoSaver::HasPhoto(*Runtime, 0));
    EXPECT_EQ(PhotoSaver::GetPhotoCount(*Runtime), 1);
}

TEST_F(PhotoSaverTest, AnAsynchronousSaveLandsInALaterFrame)
{
    std::optional<bool> heard;
    PhotoSaver::SaveTextureToFile(*Runtime, Photo(6, 6, TextureFormat::RGBA32, Color(0, 1, 0, 1)), true,
                                  [&](bool saved) { heard = saved; });
    EXPECT_FALSE(heard);
    // The loop ends at the first frame that brings an answer; the limit of 4 makes a save that
    // never finishes fail the test instead of hanging it.
    for (int i = 0; i < 4 && !heard; ++i)
    {
        _clock.Advance(1.0 / 60.0);
        Runtime->Loop().RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(heard, true);
    EXPECT_TRUE(PhotoSaver::HasPhoto(*Runtime, 0));
}

TEST_F(PhotoSaverTest, PhotosLoadAtTheirSavedSizeAndMissingOrDamagedOnesAreRefused)
{
    std::shared_ptr<Texture2D> loaded;
    EXPECT_FALSE(PhotoSaver::TryLoadPhoto(*Runtime, 3, loaded)) << "never saved";
    EXPECT_EQ(loaded, nullptr);

    ASSERT_EQ(Save(Photo(40, 24, TextureFormat::RGBA32, Color(0, 0, 1, 1))), true);
    ASSERT_TRUE(PhotoSaver::TryLoadPhoto(*Runtime, 0, loaded));
    EXPECT_EQ(loaded->Width(), 40);
    EXPECT_EQ(loaded->Height(), 24);
    EXPECT_TRUE(loaded->IsReadable());
    // The middle of the 40 by 24 picture, with a margin below 1 for JPEG loss.
    EXPECT_GT(loaded->GetPixel(20, 12).b, 0.9f);

    // A photo cut short on the disk is refused with a reason, not shown half grey.
    const std::filesystem::path path = PhotoSaver::PhotoPath(*Runtime, 0);
    const auto size = std::filesystem::file_size(path);
    // The file still exists at half its length, so the refusal has to come from reading its
    // contents.
    std::filesystem::resize_file(path, size / 2);
    EXPECT_FALSE(PhotoSaver::TryLoadPhoto(*Runtime, 0, loaded));
    // The pointer held a good texture from the load above; a failed load must clear it, so a
    // caller never goes on showing the old photo.
    EXPECT_EQ(loaded, nullptr);
}
