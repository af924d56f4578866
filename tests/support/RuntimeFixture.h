#pragma once
// A runtime on a manual clock: tests run frames of chosen length without sleeping.

#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace TestSupport
{

// A fresh data folder per fixture, so no test touches the player's real saves.
class TempDataFolder
{
public:
    TempDataFolder()
    {
        static std::atomic<int> counter{0};
        Path = std::filesystem::temp_directory_path() /
               ("birdtown-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(Path);
    }
    ~TempDataFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::filesystem::path Path;
};

inline Engine::RuntimeOptions TestRuntimeOptions(const TempDataFolder& folder)
{
    Engine::RuntimeOptions options;
    options.DataDirectory = folder.Path.string();
    // The shared random generator is seeded from the clock when nothing seeds it, so a town test's landing
    // poses, paths and picks would differ between runs; a fixed seed makes a failure repeat.
    options.RandomSeed = 20261229u;
    return options;
}

class RuntimeFixture : public ::testing::Test
{
protected:
    TempDataFolder DataFolder;
    Engine::ManualClock Clock;
    Engine::Runtime Runtime{TestRuntimeOptions(DataFolder), &Clock};

    Engine::Scene& PersistentScene() { return Runtime.Scenes().PersistentScene(); }

    // Advances the clock and runs one frame of `seconds`.
    void Frame(float seconds = 1.0f / 60.0f)
    {
        Clock.Advance(seconds);
        Runtime.Loop().RunFrame(seconds);
    }
    void Frames(int count, float seconds = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }
};

} // namespace TestSupport
