#include "support/TownPlay.h"

#include "Plugins/Stillreel/Scripts/AvifPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/MeshRenderer.h"

#include <chrono>
#include <thread>

using namespace Engine;

namespace
{

// The town's billboard by the plaza, playing its sequence from the streaming assets.
class BillboardInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Transform* screen = Town->Find("TownBillboard")->GetTransform().Find("Screen");
        ASSERT_NE(screen, nullptr);
        Player = screen->GetGameObject().GetComponent<Stillreel::AvifPlayer>();
        ASSERT_NE(Player, nullptr);
    }

    // A frame of `seconds` of game time, the decode of the frame before let finish first as real frame time
    // would.
    void PlayFrame(float seconds)
    {
        for (int wait = 0; wait < 4000 && !Player->WorkersIdle(); ++wait)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        Frame(seconds);
    }

    Stillreel::AvifPlayer* Player = nullptr;
};

} // namespace

TEST_F(BillboardInTownTest, TheFrameIndexFollowsGameTimeAtThirtyAndSixtyFramesPerSecond)
{
    for (int i = 0; i < 120 && !Player->IsInitialized(); ++i)
        PlayFrame(1.0f / 60.0f);
    ASSERT_TRUE(Player->IsInitialized());
    ASSERT_TRUE(Player->IsPlaying()) << "plays from the start";
    EXPECT_EQ(Player->ImageCount(), 24);
    auto* screen = Player->GetGameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(screen->GetMaterial()->GetTexture(Shader::PropertyToID("_BaseMap")), Player->OutputTexture());

    const float tickStep = 1.0f / Player->Fps();
    for (const float frame : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        Player->Restart();
        PlayFrame(frame);
        const int shownBefore = Player->FramesShown();
        float played = 0.0f;
        // Less than one loop of the sequence, so the index only grows.
        while (played < 1.5f)
        {
            PlayFrame(frame);
            played += frame;
            EXPECT_NEAR(Player->CurrentFrame(), static_cast<int>(played / tickStep) + 1, 1)
                << "at " << played << " s of " << 1.0f / frame << " frames a second";
        }
        EXPECT_GE(Player->FramesShown() - shownBefore, static_cast<int>(1.5f / tickStep) - 1);
    }
}
