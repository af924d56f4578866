#include "support/RuntimeFixture.h"

#include "Police/Atmosphere/MegaphoneLogic.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// One megaphone on the real audio source, particle effect and tweens, with a second of looping tone; the test
// sends it the star changes itself.
class MegaphoneLogicTest : public TestSupport::RuntimeFixture
{
protected:
    MegaphoneLogic* Megaphone = nullptr;
    AudioSource* Source = nullptr;
    ParticleSystem* Waves = nullptr;

    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Megaphone", "components": [
             {"type": "AudioSource", "loop": true},
             {"type": "MegaphoneLogic", "_audioSource": {"ref": 1, "component": "AudioSource"},
              "_particleSystem": {"ref": 2, "component": "ParticleSystem"}}],
             "children": [{"id": 2, "name": "Waves", "components": [{"type": "ParticleSystem"}]}]}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Megaphone = roots.front()->GetComponent<MegaphoneLogic>();
        Source = Megaphone->Source();
        Waves = Megaphone->Waves();
        ASSERT_TRUE(Source && Waves);
        DecodedAudio tone{1, 8000, std::vector<int16_t>(8000, 1000)};
        Source->SetClip(AudioClip::Create("tone", std::move(tone)));
        Waves->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        Frame();
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 1); }
};
} // namespace

TEST_F(MegaphoneLogicTest, StartsSilentFadesInAtFourLouderAtFiveAndOutBelowFour)
{
    EXPECT_FALSE(Source->IsEnabled());
    EXPECT_EQ(Source->GetVolume(), 0.0f);

    Megaphone->OnWantedLevelChanged(3, 4);
    // The fade waits below half a second, then takes a quarter.
    Run(0.8f);
    EXPECT_TRUE(Source->IsEnabled());
    EXPECT_TRUE(Source->IsPlaying());
    EXPECT_NEAR(Source->GetVolume(), 0.15f, 1e-4f);
    EXPECT_TRUE(Waves->IsEmitting());

    // Louder while already heard: the waves keep going.
    Megaphone->OnWantedLevelChanged(4, 5);
    Run(0.8f);
    EXPECT_NEAR(Source->GetVolume(), 0.3f, 1e-4f);
    EXPECT_TRUE(Waves->IsEmitting()) << "four to five stars keeps the waves on";

    // Below four: the waves stop as the fade starts, and the sound stops and switches off at its end.
    Megaphone->OnWantedLevelChanged(5, 3);
    Run(0.55f);
    EXPECT_FALSE(Waves->IsEmitting());
    EXPECT_GT(Source->GetVolume(), 0.0f) << "a one-second fade";
    Run(1.0f);
    EXPECT_EQ(Source->GetVolume(), 0.0f);
    EXPECT_FALSE(Source->IsPlaying());
    EXPECT_FALSE(Source->IsEnabled());
}

TEST_F(MegaphoneLogicTest, ANewChangeDuringAFadeStartsFromTheVolumeReachedSoFar)
{
    Megaphone->OnWantedLevelChanged(3, 5);
    Run(0.8f);
    ASSERT_NEAR(Source->GetVolume(), 0.3f, 1e-4f);
    Megaphone->OnWantedLevelChanged(5, 2);
    // Somewhere inside the one-second fade out, a fourth star comes back.
    Run(1.0f);
    const float reached = Source->GetVolume();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 0.3f);
    Megaphone->OnWantedLevelChanged(2, 4);
    Frame();
    EXPECT_NEAR(Source->GetVolume(), reached, 0.02f) << "no jump back to either end";
    Run(0.8f);
    EXPECT_NEAR(Source->GetVolume(), 0.15f, 1e-4f);
    EXPECT_TRUE(Source->IsEnabled());
}
