// Runs the real game headless through the splash (its load waits 1 s of game time, about 60 frames)
// into the town, and checks the screenshot shows the town, not one flat colour.

#include "engine/render/assets/Texture2D.h"
#include "engine/storage/AtomicFile.h"
#include "support/GameBinary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

using namespace Engine;

TEST(TownScreenshotTest, HeadlessRunWritesAPictureOfTheTown)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "birdtown-town-shot";
    std::filesystem::create_directories(dir);
    std::filesystem::path png = dir / "out.png";
    std::filesystem::remove(png);
    std::filesystem::remove_all(dir / "data"); // a fresh player every run
    std::string command = "\"";
    command += TestSupport::GameBinary();
    command += "\" --headless --frames 150 --screenshot \"" + png.string() + "\" --data-dir \"" +
               (dir / "data").string() + "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "log.txt");

    auto bytes = AtomicFile::ReadBytes(png);
    ASSERT_TRUE(bytes.has_value());
    std::string error;
    auto image = Texture2D::FromImage(*bytes, error);
    ASSERT_TRUE(image) << error;
    ASSERT_GT(image->Width(), 100);
    ASSERT_GT(image->Height(), 100);

    // Many distinct colours: sky, ground, streets, lit and shaded walls of the houses.
    std::set<uint32_t> colours;
    for (const Color32& c : image->GetPixels32())
        colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
    EXPECT_GT(colours.size(), 20u);

    // The sky is at the top, and the lower half is not sky.
    Color32 top = Color32::From(image->GetPixel(image->Width() / 2, image->Height() - 2));
    EXPECT_GT(top.b, top.r);
    int skyBelow = 0;
    int samples = 0;
    for (int x = 0; x < image->Width(); x += 16)
        for (int y = 0; y < image->Height() / 3; y += 16)
        {
            Color32 c = Color32::From(image->GetPixel(x, y));
            skyBelow += (c.r == top.r && c.g == top.g && c.b == top.b) ? 1 : 0;
            ++samples;
        }
    EXPECT_LT(skyBelow, samples / 10);
}
