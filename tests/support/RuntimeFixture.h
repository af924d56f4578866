#pragma once
// A runtime on a manual clock: tests run frames of chosen length without sleeping.

#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace TestSupport
{

class RuntimeFixture : public ::testing::Test
{
protected:
    Engine::ManualClock Clock;
    Engine::Runtime Runtime{{}, &Clock};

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
