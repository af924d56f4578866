/*
 * Checks the texts a frame rate counter writes to its two labels. SetUp builds the labels and
 * hands them to the counter, then each test advances frames of a chosen length and reads the texts
 * back. The lowest rate is carried from frame to frame, so the order of the frames within a test
 * matters.
 */
#include "GeneralTools/DevTools/FpsCounter.h"
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"

namespace
{

class FpsCounterTest : public TestSupport::RuntimeFixture
{
protected:
    void SetUp() override
    {
        Engine::UiSystem::Ensure(Runtime);
        Engine::GameObject& hud = PersistentScene().CreateGameObject("Fps");
        hud.AddComponent<Engine::RectTransform>();
        Current = Label(hud, "Current");
        Lowest = Label(hud, "Lowest");
        // Seeds a text that the counter has not written, so a test can tell an untouched label
        // from an updated one.
        Lowest->SetText("Lowest FPS: -");
        auto* counter = hud.AddComponent<FpsCounter>();
        counter->currentFpsLabel = Current;
        counter->lowestFpsLabel = Lowest;
    }

    Engine::Text* Label(Engine::GameObject& parent, const char* name)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject(name, &parent.GetTransform());
        go.AddComponent<Engine::RectTransform>();
        return go.AddComponent<Engine::Text>();
    }

    Engine::Text* Current = nullptr;
    Engine::Text* Lowest = nullptr;
};

TEST_F(FpsCounterTest, ShowsTheRateEachFrameAndTheLowestOnceBelowAHundred)
{
    Frame(1.0f / 120.0f);
    EXPECT_EQ(Current->GetText(), "Current FPS: 120");
    EXPECT_EQ(Lowest->GetText(), "Lowest FPS: -") << "untouched until the rate drops below 100";

    Frame(0.025f);
    EXPECT_EQ(Current->GetText(), "Current FPS: 40");
    EXPECT_EQ(Lowest->GetText(), "Lowest FPS: 40");
    // 1 / 0.02 is 50, above the 40 already held, so only the current label moves.
    Frame(0.02f);
    EXPECT_EQ(Current->GetText(), "Current FPS: 50");
    EXPECT_EQ(Lowest->GetText(), "Lowest FPS: 40");
    Frame(1.0f / 30.5f);
    EXPECT_EQ(Lowest->GetText(), "Lowest FPS: 30") << "the lowest rate is cut to a whole number";
}

TEST_F(FpsCounterTest, AFrameWithoutGameTimeLeavesTheLabels)
{
    Frame(0.025f);
    // With the scale at zero the next frame has no game time to divide by, so the 40 from the
    // frame before must stay.
    Runtime.GetTime().SetTimeScale(0.0f);
    Frame(0.025f);
    EXPECT_EQ(Current->GetText(), "Current FPS: 40");
}

} // namespace
