#include "engine/ui/UiTestSupport.h"
#include "game/GameSystems/AudioManager/AudioTestSupport.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <algorithm>
#include <set>
#include <tuple>

using namespace Engine;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
// The town as the game plays it: the bird drops on pedestrians from the HUD and they answer in their voices.
class PedestriansSpeakInTownTest : public TestSupport::UiFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
    Scene* Town = nullptr;
    Locomotion* Bird = nullptr;
    GameUserInterfaceFacade* Hud = nullptr;
    ActorVoicelineManager* Voices = nullptr;
    std::set<const AudioClip*> PoopedOnClips;

    void SetUp() override
    {
        Ui.SetScreenSize({1280.0f, 720.0f});
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Town = Runtime.Scenes().ActiveScene();
        Bird = Town->FindObjectOfType<Locomotion>();
        Hud = Town->FindObjectOfType<GameUserInterfaceFacade>();
        Voices = Town->FindObjectOfType<ActorVoicelineManager>();
        ASSERT_NE(Bird, nullptr);
        ASSERT_NE(Hud, nullptr);
        ASSERT_NE(Voices, nullptr);
        for (const VoiceLineEntry& line : Voices->Database().VoiceLines())
            if (line.prompt == "PoopedOn")
                PoopedOnClips.insert(line.audioClip.get());
        ASSERT_FALSE(PoopedOnClips.empty());
        Frames(30);
    }

    MouthOpener& Mouth(const std::string& actorName)
    {
        for (auto* mouth : Town->FindObjectsOfType<MouthOpener>())
            if (mouth->GetGameObject().GetName() == actorName)
                return *mouth;
        ADD_FAILURE() << "no mouth on " << actorName;
        return *Town->FindObjectOfType<MouthOpener>();
    }
    // Lines of people who are not near the bird's camera are out of the manager's reach: silence everyone.
    void Hush()
    {
        for (auto* mouth : Town->FindObjectsOfType<MouthOpener>())
            mouth->StopTalking();
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f)); }
    void Press(CustomButton* button) { Tap(ScreenOf(*button->GetGameObject().GetComponent<RectTransform>()), 2); }
    void HoverOver(MouthOpener& mouth)
    {
        if (!Bird->GetState<FlyState>()->IsFlying())
        {
            Press(Hud->FlyButton());
            Run(0.5f);
        }
        ASSERT_TRUE(Bird->GetState<FlyState>()->IsFlying());
        Vector3 above = mouth.GetTransform().GetPosition() + Vector3(0.0f, 4.0f, 0.0f);
        Bird->Rigidbody()->SetPosition(above);
        Bird->GetTransform().SetPosition(above);
        Bird->Rigidbody()->SetVelocity({0, 0, 0});
        Run(0.5f);
    }
    // Drops on the actor from the HUD; answers the widest jaw opening seen while it said a pooped-on line.
    float PoopOnAndWatch(MouthOpener& mouth)
    {
        HoverOver(mouth);
        Press(Hud->PoopButton());
        float widest = 0.0f;
        for (int i = 0; i < 150; ++i)
        {
            Frame();
            AudioSource* source = mouth.GetAudioSource();
            if (mouth.IsSpeaking() && source != nullptr && PoopedOnClips.contains(source->GetClip().get()))
                widest = std::max(widest, mouth.JawAngle());
        }
        return widest;
    }
};
} // namespace

TEST_F(PedestriansSpeakInTownTest, PedestriansPoopedOnInTurnSpeakWithMovingJawsAndAThirdWaitsWhileTwoTalk)
{
    Engine::Random::Seed(7);
    MouthOpener& first = Mouth("ReactingPedestrian_0");
    MouthOpener& second = Mouth("ReactingPedestrian_1");
    Hush();
    EXPECT_GT(PoopOnAndWatch(first), 2.0f) << "the first one speaks with its jaw moving";
    Hush();
    EXPECT_GT(PoopOnAndWatch(second), 2.0f) << "then the second";

    // Two idle people deep in long talk: a pooped-on pedestrian stays quiet meanwhile.
    Run(3.0f);
    Hush();
    MouthOpener& standing = Mouth("IdlePedestrianStanding");
    MouthOpener& talking = Mouth("IdlePedestrianTalking");
    for (MouthOpener* talker : {&standing, &talking})
        Voices->Database().AddVoiceLine({talker->Voice(), "Hit", AudioTestSupport::Clip(20.0f, "long talk")});
    Voices->PlayOnActor(standing, VoicelineType::Hit, false, false);
    Voices->PlayOnActor(talking, VoicelineType::Hit, false, false);
    ASSERT_EQ(Voices->ActiveSources(), 2);
    EXPECT_EQ(PoopOnAndWatch(first), 0.0f) << "a third does not start while two talk";
    EXPECT_TRUE(standing.IsSpeaking());
    EXPECT_TRUE(talking.IsSpeaking());
}

TEST_F(PedestriansSpeakInTownTest, PeopleOfOneTemplateWearDifferentSkinTones)
{
    std::set<std::tuple<float, float, float>> tones;
    int faces = 0;
    for (auto* actor : Town->FindObjectsOfType<Velmora::Actors::Actor>())
        for (auto* face : actor->GetGameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true))
            if (face->GetGameObject().GetName() == "face")
            {
                Color tone = face->SharedMaterials()[0]->GetColor("_BaseColor");
                tones.insert({tone.r, tone.g, tone.b});
                ++faces;
            }
    ASSERT_GE(faces, 8);
    EXPECT_GE(tones.size(), 2u) << "the town's people do not all share one skin";
    // The eyes on the same renderer keep their own colour.
    auto* face = Town->FindObjectOfType<SkinnedMeshRenderer>();
    EXPECT_NE(face->SharedMaterials()[1]->GetColor("_BaseColor"), face->SharedMaterials()[0]->GetColor("_BaseColor"));
}
