/*
 * Loads the whole town into a headless runtime and checks what a player would hear and see of its
 * people: their voices, jaws, skin tones, hair and meshes. The fixture adds rendering, physics and
 * dependency contexts, loads the scene and keeps borrowed pointers to the bird, the HUD and the
 * voice manager. Tests act through HUD taps or direct voice calls, step frames, then read the
 * results back from each actor's MouthOpener or skin module. Time passes only as frames are
 * stepped, so durations are frame counts at 60 per second, and tests that depend on chance seed
 * the random generator first.
 */
#include "engine/ui/UiTestSupport.h"
#include "game/GameSystems/AudioManager/AudioTestSupport.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/Skins/ActorSkinModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/window/HeadlessContext.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace Engine;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
// A GL context (headless Mesa) opened before the runtime that draws into it.
struct Screen
{
    HeadlessContext Context;
    std::string ContextError;
    // Members initialise in declaration order, so Context and ContextError must stay above this
    // line. A failed open does not stop construction; SetUp reports it with the stored text.
    bool Opened = Context.Open(ContextError);
};

// The town as the game plays it, drawn on a screen as a player's, with the colour-ID culling that tells
// the people how near and visible they are: the bird drops on pedestrians from the HUD and they answer in
// their voices.
class PedestriansSpeakInTownTest : public Screen, public TestSupport::UiFixture
{
protected:
    // These initialisers run top to bottom once the bases exist, so the subsystems are added in
    // the order rendering, physics, contexts, all before SetUp loads the scene.
    RenderSystem& Renderer = AddRenderer();
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
    // The scene owns what these point to. They stay null until SetUp has loaded the town.
    Scene* Town = nullptr;
    Locomotion* Bird = nullptr;
    GameUserInterfaceFacade* Hud = nullptr;
    ActorVoicelineManager* Voices = nullptr;
    // The voice each pooped-on clip is spoken in.
    std::map<const AudioClip*, std::string> PoopedOnClips;

    // Called from a member initialiser, so it may use Runtime, which the base has already built,
    // but none of the members declared after Renderer.
    RenderSystem& AddRenderer()
    {
        auto& renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));
        renderer.Pipeline().AddFeature<ColorCullingRenderFeature>(
            ColorCullingSettings::FromContent(renderer.World().Assets()));
        renderer.Pipeline().AddFeature<Velmora::Rimtrace::OutlineRendererFeature>(Runtime);
        return renderer;
    }

    void SetUp() override
    {
        ASSERT_TRUE(Opened) << ContextError;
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
        // Clips are keyed by address, which lets a playing source be matched to its line without
        // comparing names. If two voices shared one clip, the later entry would win.
        for (const VoiceLineEntry& line : Voices->Database().VoiceLines())
            if (line.prompt == "PoopedOn")
                PoopedOnClips[line.audioClip.get()] = line.voiceID;
        ASSERT_FALSE(PoopedOnClips.empty());
        // Half a second for the scene to start up before a test touches it.
        Frames(30);
    }

    // Returns the first mouth whose object has exactly this name. A wrong name is recorded as a
    // failure and some other mouth is returned, so the caller still gets a valid reference and the
    // test runs on to its end.
    MouthOpener& Mouth(const std::string& actorName)
    {
        for (auto* mouth : Town->FindObjectsOfType<MouthOpener>())
            if (mouth->GetGameObject().GetName() == actorName)
                return *mouth;
        ADD_FAILURE() << "no mouth on " << actorName;
        return *Town->FindObjectOfType<MouthOpener>();
    }
    // Silences everybody in the town, not just the people near the bird, so no earlier talk is
    // left to occupy a voice.
    void Hush()
    {
        for (auto* mouth : Town->FindObjectsOfType<MouthOpener>())
            mouth->StopTalking();
    }
    // Fractions of a frame are dropped: 0.5 s gives 30 frames, and anything under 1/60 s gives
    // none.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f)); }
    void Press(CustomButton* button) { Tap(ScreenOf(*button->GetGameObject().GetComponent<RectTransform>()), 2); }
    // Puts the bird 4 units above the actor's mouth object, taking off first if it is not flying
    // yet. A failed assertion here leaves only this helper, so the calling test carries on.
    void HoverOver(MouthOpener& mouth)
    {
        if (!Bird->GetState<FlyState>()->IsFlying())
        {
            Press(Hud->FlyButton());
            Run(0.5f);
        }
        ASSERT_TRUE(Bird->GetState<FlyState>()->IsFlying());
        Vector3 above = mouth.GetTransform().GetPosition() + Vector3(0.0f, 4.0f, 0.0f);
        // Body and transform are set together so that physics and scene agree on the place, and
        // the velocity is cleared so that the bird does not drift off with its earlier speed.
        Bird->Rigidbody()->SetPosition(above);
        Bird->GetTransform().SetPosition(above);
        Bird->Rigidbody()->SetVelocity({0, 0, 0});
        Run(0.5f);
    }
    // Drops on the actor from the HUD; answers the widest jaw opening seen while it said a pooped-on line.
    // People chatter as the bird comes near: `quietFirst` silences them, so the line finds a free voice.
    float PoopOnAndWatch(MouthOpener& mouth, bool quietFirst = true)
    {
        // The hover comes before the hush because it runs frames in which people can start
        // chattering again.
        HoverOver(mouth);
        if (quietFirst)
            Hush();
        Press(Hud->PoopButton());
        float widest = 0.0f;
        // 150 frames are 2.5 s, which has to cover the fall of the dropping and enough of the
        // answer to see the jaw move.
        for (int i = 0; i < 150; ++i)
        {
            Frame();
            // The source is fetched anew each frame and may be null. Null and clips outside the
            // pooped-on set both end up as end(), so ordinary chatter never counts towards the jaw
            // opening.
            AudioSource* source = mouth.GetAudioSource();
            auto clip = source != nullptr ? PoopedOnClips.find(source->GetClip().get()) : PoopedOnClips.end();
            if (mouth.IsSpeaking() && clip != PoopedOnClips.end())
            {
                EXPECT_EQ(clip->second, mouth.Voice()) << "the line of the actor's own voice";
                widest = std::max(widest, mouth.JawAngle());
            }
        }
        // Zero means that no pooped-on line was seen, or that the jaw stayed shut during it.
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
    // The 20 s clips outlast the hover and the 2.5 s watch below, so both voices stay taken
    // throughout. Each line is filed under the talker's own voice.
    for (MouthOpener* talker : {&standing, &talking})
        Voices->Database().AddVoiceLine({talker->Voice(), "Hit", AudioTestSupport::Clip(20.0f, "long talk")});
    Voices->PlayOnActor(standing, VoicelineType::Hit, false, false);
    Voices->PlayOnActor(talking, VoicelineType::Hit, false, false);
    // Without two voices really in use, the silence of the third person would prove nothing.
    ASSERT_EQ(Voices->ActiveSources(), 2);
    // Passing false matters: hushing first would stop the two long talks and free the voices that
    // this check needs occupied.
    EXPECT_EQ(PoopOnAndWatch(first, false), 0.0f) << "a third does not start while two talk";
    EXPECT_TRUE(standing.IsSpeaking());
    EXPECT_TRUE(talking.IsSpeaking());
}

TEST_F(PedestriansSpeakInTownTest, PeopleOfOneTemplateWearDifferentSkinTones)
{
    // Tones are compared as exact floats, so any difference in a channel makes a new entry.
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
    // Enough faces must be found first, or a scene with renamed parts could pass or fail on a
    // handful of people.
    ASSERT_GE(faces, 8);
    EXPECT_GE(tones.size(), 2u) << "the town's people do not all share one skin";
    // The eyes on the same renderer keep their own colour.
    auto* face = Town->FindObjectOfType<SkinnedMeshRenderer>();
    EXPECT_NE(face->SharedMaterials()[1]->GetColor("_BaseColor"), face->SharedMaterials()[0]->GetColor("_BaseColor"));
}

TEST_F(PedestriansSpeakInTownTest, AfterFiveSecondsOfSilenceSomebodyNearbyChattersWithAMovingJaw)
{
    Engine::Random::Seed(3);
    HoverOver(Mouth("IdlePedestrianStanding"));
    Run(1.0f);
    // The people near the bird's camera reach the voice lines through what the screen shows of them.
    std::set<MouthOpener*> registered;
    for (const auto& mouth : Voices->MouthOpeners())
        if (mouth)
            registered.insert(mouth.Get());
    ASSERT_GE(registered.size(), 2u);

    // The prefix gathers every prompt that begins with Idle, since the filler may pick from any of
    // them.
    std::set<const AudioClip*> idleClips;
    for (const VoiceLineEntry& line : Voices->Database().VoiceLines())
        if (line.prompt.starts_with("Idle"))
            idleClips.insert(line.audioClip.get());
    // One short line of known start, then silence.
    Hush();
    MouthOpener& speaker = Mouth("IdlePedestrianSitting");
    Voices->Database().AddVoiceLine({speaker.Voice(), "Hit", AudioTestSupport::Clip(0.5f, "short")});
    Voices->PlayOnActor(speaker, VoicelineType::Hit, false, false);
    ASSERT_TRUE(speaker.IsSpeaking());
    // The silence is timed from the start of the short line, not from its end half a second later.
    const float lineStart = Runtime.GetTime().GameTime();

    // Starting from the present state keeps the speaker, who is already talking, from being taken
    // for the one who fills the silence.
    std::map<MouthOpener*, bool> wasSpeaking;
    for (auto* mouth : Town->FindObjectsOfType<MouthOpener>())
        wasSpeaking[mouth] = mouth->IsSpeaking();
    MouthOpener* filler = nullptr;
    float fillerStart = 0.0f;
    float widest = 0.0f;
    // Seven seconds run past the 5.25 s limit, so a late filler is still caught and fails on its
    // time, and a punctual one has almost two seconds left to show its jaw moving.
    for (int i = 0; i < 7 * 60; ++i)
    {
        Frame();
        for (auto& [mouth, speaking] : wasSpeaking)
        {
            // Only a change from silent to speaking counts, and only the first one in the town.
            // With the flag at false and IsSpeaking now true, that mouth becomes the filler and
            // later starters are ignored.
            if (mouth->IsSpeaking() && !speaking && filler == nullptr)
            {
                filler = mouth;
                fillerStart = Runtime.GetTime().GameTime();
            }
            speaking = mouth->IsSpeaking();
        }
        if (filler != nullptr && filler->IsSpeaking())
            widest = std::max(widest, filler->JawAngle());
    }
    ASSERT_NE(filler, nullptr) << "nobody filled the silence";
    // One frame of slack, because time is sampled per frame: a start 4.99 s after the line passes,
    // one at 4.95 s does not.
    EXPECT_GE(fillerStart - lineStart, 5.0f - 1.0f / 60.0f) << "not before 5 s";
    EXPECT_LE(fillerStart - lineStart, 5.25f);
    EXPECT_TRUE(registered.contains(filler)) << filler->GetGameObject().GetName() << " was not near";
    EXPECT_GT(widest, 2.0f) << "the jaw moves";
    AudioSource* source = filler->GetAudioSource();
    // The line may have ended before the loop did, and then there is no current clip to judge, so
    // the check applies only while the filler still talks.
    if (source != nullptr && filler->IsSpeaking())
    {
        EXPECT_TRUE(idleClips.contains(source->GetClip().get())) << "an idle line";
    }
}

TEST_F(PedestriansSpeakInTownTest, PeopleOfOneTemplateWearDifferentSkinsAndSpeakInVoicesOfTheirGender)
{
    using Velmora::Actors::ActorSkinModule;
    std::map<std::string, ActorSkinModule*> walkers;
    std::set<std::string> voices;
    for (auto* module : Town->FindObjectsOfType<ActorSkinModule>())
    {
        const std::string& name = module->GetGameObject().GetName();
        SCOPED_TRACE(name);
        ASSERT_TRUE(module->SkinRuntime()) << "everyone is dressed";
        // Walkers are keyed by name, so two with the same name would merge into one entry and fail
        // the count of four below.
        if (name.starts_with("Pedestrian_"))
            walkers[name] = module;
        const bool male = module->GetGameObject().GetComponent<Velmora::Actors::BodyReferencesModule>()->IsMale;
        const std::string& voice = module->GetGameObject().GetComponent<MouthOpener>()->Voice();
        EXPECT_EQ(male, module->SkinRuntime()->IsMale);
        // Police are tested before gender, so an officer of either gender may have either cop
        // voice.
        if (module->GetSkinType() == Velmora::Actors::SkinType::Police)
            EXPECT_TRUE(voice == "v-cop-eve" || voice == "v-cop-fox") << voice;
        else if (male)
            EXPECT_TRUE(voice == "v-boy-cal" || voice == "v-boy-dan") << voice;
        else
            EXPECT_TRUE(voice == "v-girl-ada" || voice == "v-girl-bea") << voice;
        voices.insert(voice);
    }
    EXPECT_GE(voices.size(), 2u);
    ASSERT_EQ(walkers.size(), 4u) << "four of the walking template";
    // Skins are told apart by the address of their mesh set: two walkers sharing one set would
    // leave fewer than four entries.
    std::set<const void*> skins;
    for (const auto& [name, module] : walkers)
        skins.insert(module->SkinRuntime()->LODMeshes.get());
    EXPECT_EQ(skins.size(), 4u) << "fewer people than skins: each wears its own";

    // On screen, as the bird starts: the walkers in view show their band's one renderer, each its own look.
    Run(1.0f);
    std::set<std::pair<std::string, std::tuple<float, float, float>>> looks;
    int inView = 0;
    for (const auto& [name, module] : walkers)
    {
        auto* occlude = module->GetGameObject().GetComponentInChildren<ColorCullingOcclude>();
        if (!occlude->IsVisible())
            continue;
        ++inView;
        int on = 0;
        // The index of a renderer is its distance band. Exactly one may be enabled, and it must be
        // the band that the culling reports, or a walker would be drawn twice, not at all or at
        // the wrong detail.
        for (size_t band = 0; band < module->Renderers().size(); ++band)
            if (module->Renderers()[band]->IsEnabled())
            {
                ++on;
                EXPECT_EQ(static_cast<int>(band), occlude->LODDistance()) << name;
                ASSERT_TRUE(module->Renderers()[band]->SharedMesh()) << name;
                const Color& hair = module->HairColor();
                // A look is the mesh name together with the hair colour, so two walkers with the
                // same mesh still differ if their hair does.
                looks.insert({module->Renderers()[band]->SharedMesh()->GetName(), {hair.r, hair.g, hair.b}});
            }
        EXPECT_EQ(on, 1) << name;
    }
    ASSERT_GE(inView, 2) << "two walkers in view";
    // Equal counts mean no duplicates: three walkers in view with two alike would give only two
    // looks.
    EXPECT_EQ(static_cast<int>(looks.size()), inView) << "each with a look of its own, by hair or by its colour";
}
