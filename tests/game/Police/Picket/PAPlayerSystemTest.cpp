#include "support/RuntimeFixture.h"

#include "Police/Atmosphere/MegaphoneLogic.h"
#include "Police/Picket/PAPlayerSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The PA with one police megaphone under it, on the real audio sources, particles and tweens; the soon
// announcement has its clip, the in-30-seconds one no sound at all. The test raises the announcements itself.
class PAPlayerSystemTest : public TestSupport::RuntimeFixture
{
protected:
    PAPlayerSystem* PA = nullptr;
    AudioSource* Loop = nullptr;
    ParticleSystem* Waves = nullptr;

    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "PA", "components": [{"type": "PAPlayerSystem", "_soonSound": "sounds/PaSoon"}],
             "children": [{"id": 2, "name": "Megaphone", "components": [
               {"type": "AudioSource", "loop": true, "spatialBlend": 1, "minDistance": 5, "maxDistance": 80},
               {"type": "MegaphoneLogic", "_audioSource": {"ref": 2, "component": "AudioSource"},
                "_particleSystem": {"ref": 3, "component": "ParticleSystem"}}],
              "children": [{"id": 3, "name": "Waves", "components": [{"type": "ParticleSystem"}]}]}]}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        PA = roots.front()->GetComponent<PAPlayerSystem>();
        auto* megaphone = roots.front()->GetComponentInChildren<MegaphoneLogic>();
        Loop = megaphone->Source();
        Waves = megaphone->Waves();
        DecodedAudio tone{1, 8000, std::vector<int16_t>(8000, 1000)};
        Loop->SetClip(AudioClip::Create("tone", std::move(tone)));
        Waves->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        Frame();
        ASSERT_EQ(PA->Sources().size(), 1u);
    }
    AudioSource& Announcer() { return *PA->Sources().front().AudioSource.Get(); }
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 1); }
};
} // namespace

TEST_F(PAPlayerSystemTest, AnnouncesOnItsOwnSourceAndLeavesTheMegaphoneLoopPlaying)
{
    // The megaphone calls out at four stars.
    Loop->SetEnabled(true);
    Loop->SetVolume(0.3f);
    Loop->Play();
    Waves->Play(true);

    PA->OnSoonPicket();
    ASSERT_NE(PA->CurrentPAClip(), nullptr);
    const float length = PA->CurrentPAClip()->Length();
    EXPECT_GT(length, 1.0f);
    EXPECT_TRUE(Announcer().IsPlaying());
    EXPECT_EQ(Announcer().GetClip(), PA->CurrentPAClip());
    EXPECT_FLOAT_EQ(Announcer().GetVolume(), 0.5f);
    EXPECT_TRUE(Loop->IsPlaying());
    EXPECT_NE(Loop->GetClip(), PA->CurrentPAClip());

    // An announcement without a sound is skipped: the one under way goes on.
    PA->OnIn30SecPicket();
    EXPECT_TRUE(Announcer().IsPlaying());

    Run(length + 0.2f);
    EXPECT_FALSE(Announcer().IsPlaying());
    EXPECT_FALSE(Announcer().IsEnabled());
    // The loop is still heard, and its waves with it.
    EXPECT_TRUE(Loop->IsPlaying() && Loop->IsEnabled());
    EXPECT_TRUE(Waves->IsEmitting());
}

TEST_F(PAPlayerSystemTest, ARepeatedAnnouncementRestartsAndTheEarlierStopStillRunsOnTime)
{
    PA->OnSoonPicket();
    const float length = PA->CurrentPAClip()->Length();
    EXPECT_TRUE(Waves->IsEmitting());
    Run(length * 0.5f);
    PA->OnSoonPicket();
    EXPECT_TRUE(Announcer().IsPlaying());
    EXPECT_LT(Announcer().GetTime(), 0.1f);
    // The first announcement's stop ends the second one early, as the timeline has it.
    Run(length * 0.5f + 0.2f);
    EXPECT_FALSE(Announcer().IsPlaying());
    EXPECT_FALSE(Waves->IsEmitting());
}
