/*
 * Builds small scenes of talking actors from JSON and checks which of them speak, which are
 * registered and how many voices count as active. Talker writes an actor's objects, Load puts them
 * in a scene with a player and finds the manager, and AddLine must fill the database before a line
 * is asked for. The tests then step frames, raise culling reports or switch objects off, and read
 * the outcome from the mouths and the manager's counters. The last test needs no scene and checks
 * the mixer's group lookup by itself.
 */
#include "game/Actors/Support/ActorSceneFixture.h"
#include "game/Actors/Support/ActorTestParts.h"
#include "game/GameSystems/AudioManager/AudioTestSupport.h"

#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "Actors/Scripts/Voicelines/ProximityModule.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <fmt/format.h>

#include <cmath>

namespace
{
// An actor named `name` standing idle (state 23) at x, whose mouth speaks with `voice` (by default one
// the game's database has no lines of, so each test's own lines are the only ones) and opens its
// jaw along a curve that stays at `curveValue`. With `proximity` it has an occludee whose culling state
// a test raises, and the module that registers its mouth by it.
std::string Talker(int id, const std::string& name, float x, const std::string& voice = "v-test",
                   float curveValue = 0.5f, bool proximity = false)
{
    // An actor takes four ids in a row, so callers space them by ten: id 10 is the actor, 11 its
    // jaw, 12 its state machine and 13 its idle state. They must also miss 1 and 2, used by the
    // scene context, and 90, used by the player.
    std::string i = std::to_string(id);
    std::string v = std::to_string(curveValue);
    std::string near;
    // The fragment ends in a comma because it is spliced in before the MouthOpener entry; left
    // empty, the component list is still valid JSON.
    if (proximity)
        near = R"({"type": "ColorCullingOcclude"}, {"type": "ProximityModule", "colorCullingOcclude": {"ref": )" + i +
               R"(, "component": "ColorCullingOcclude"}},)";
    // First and idle state both refer to the state at id + 3, so the machine begins idle. The Walk
    // state, with state id 3, gives a test somewhere else to send the actor.
    return R"({"id": )" + i + R"(, "name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, 5]}, "components": [
        {"type": "GameObjectContext", "installers": [{"ref": )" +
           i + R"(, "component": "Actor"}]}, {"type": "Actor"}, )" + near + R"(
        {"type": "MouthOpener", "voice": ")" +
           voice + R"(", "jawBoneArmature": {"ref": )" + std::to_string(id + 1) +
           R"(, "component": "Transform"},
         "jawWobbleCurve": [[0, )" +
           v + ", 0, 0], [0.5, " + v + R"(, 0, 0]]}],
      "children": [
        {"id": )" +
           std::to_string(id + 1) + R"(, "name": "Jaw", "transform": {"position": [0, 1.6, 0]}},
        {"id": )" +
           std::to_string(id + 2) + R"(, "name": "Machine", "components": [{"type": "StateMachineModule",
          "_firstState": {"ref": )" +
           std::to_string(id + 3) + R"(, "component": "ProbeState"}, "_idleState": {"ref": )" + std::to_string(id + 3) +
           R"(, "component": "ProbeState"}}],
         "children": [{"id": )" +
           std::to_string(id + 3) + R"(, "name": "Idle", "components": [{"type": "ProbeState", "id": 23}]},
                      {"name": "Walk", "components": [{"type": "ProbeState", "id": 3}]}]}]})";
}

class ActorVoicelineManagerTest : public TestSupport::ActorSceneFixture
{
protected:
    // Null until Load has run, so each test calls Load before anything that goes through the
    // manager.
    ActorVoicelineManager* Manager = nullptr;

    void Load(const std::string& actors)
    {
        std::string error;
        ASSERT_TRUE(LoadScene(R"({"id": 90, "name": "Player", "transform": {"position": [0, 1.6, 0]}}, )" + actors,
                              &error, false,
                              {R"({"type": "VoicelineInstaller"})",
                               R"({"type": "PlayerRigStandIn", "_rig": {"ref": 90, "component": "Transform"}})"}))
            << error;
        // One frame runs before the lookup, so the scene has started by the time a test uses the
        // manager.
        Frame();
        Manager = Find<ActorVoicelineManager>("ActorVoicelineManager");
        ASSERT_NE(Manager, nullptr);
    }
    void AddLine(const std::string& voice, const std::string& prompt, float seconds)
    {
        // The prompt has to spell the voice line type a test plays, such as "PoopedOn" for
        // VoicelineType::PoopedOn. It also names the clip, whose length decides how long the mouth
        // speaks.
        Manager->Database().AddVoiceLine({voice, prompt, AudioTestSupport::Clip(seconds, prompt)});
    }
    // The lookup includes inactive objects, so a mouth can still be read after its actor is
    // switched off. The name must exist in the scene, since the result is dereferenced unchecked.
    MouthOpener& Mouth(const std::string& name) { return *Find<MouthOpener>(name); }
    bool Registered(const std::string& name)
    {
        // Compares addresses, so another actor with the same voice does not count as this one.
        for (const auto& mouth : Manager->MouthOpeners())
            if (mouth.Get() == &Mouth(name))
                return true;
        return false;
    }
    // The culling reports the actor in distance band `band` (0 nearest).
    void Band(const std::string& name, int band)
    {
        // Visibility stays true in every report, which leaves the distance band as the one thing
        // that differs between calls.
        ColorCullingEvent event;
        event.isVisible = true;
        event.currentDistance = band;
        Find<ColorCullingOcclude>(name)->OnStateChange(event);
    }
    void PoopOn(const std::string& name) { Manager->PlayOnActor(Mouth(name), VoicelineType::PoopedOn, false, false); }
};
} // namespace

TEST_F(ActorVoicelineManagerTest, AtMostTwoTalkAndEveryEndOfALineCountsOut)
{
    // Three actors against a limit of two: A and B fill it, and C is the one turned away.
    Load(Talker(10, "A", 1) + "," + Talker(20, "B", 2) + "," + Talker(30, "C", 3));
    AddLine("v-test", "PoopedOn", 1.0f);
    PoopOn("A");
    PoopOn("B");
    PoopOn("C");
    EXPECT_TRUE(Mouth("A").IsSpeaking());
    EXPECT_TRUE(Mouth("B").IsSpeaking());
    EXPECT_FALSE(Mouth("C").IsSpeaking()) << "a third does not start while two talk";
    EXPECT_EQ(Manager->ActiveSources(), 2);

    // Ten frames fall well inside the one-second line, so the mouth is still talking and its jaw
    // has had time to open.
    Frames(10);
    EXPECT_GT(Mouth("A").JawAngle(), 1.0f);
    // Compares where the two rotations point instead of their components, as two quaternions of
    // opposite sign describe the same rotation. The expected pose is a turn about x of 100 plus
    // the jaw angle.
    Engine::Vector3 jawForward = Mouth("A").JawBone()->GetLocalRotation() * Engine::Vectors::Forward;
    Engine::Vector3 posed = Engine::Euler(100.0f + Mouth("A").JawAngle(), 0.0f, 0.0f) * Engine::Vectors::Forward;
    EXPECT_LT(Engine::Distance(jawForward, posed), 0.001f) << "the jaw bone opens by the mouth's angle";

    // A talker switched off mid-line leaves the count; before, the count leaked and the town fell silent.
    Mouth("A").GetGameObject().SetActive(false);
    EXPECT_FALSE(Mouth("A").IsSpeaking());
    // The count goes from 2 to 1, which is what lets C start on the next call.
    EXPECT_EQ(Manager->ActiveSources(), 1);
    PoopOn("C");
    EXPECT_TRUE(Mouth("C").IsSpeaking());

    // Long enough for both one-second lines to run out, B's having started before C's.
    Frames(90);
    EXPECT_FALSE(Mouth("B").IsSpeaking());
    EXPECT_FALSE(Mouth("C").IsSpeaking());
    EXPECT_EQ(Manager->ActiveSources(), 0);

    // Stopping by hand counts out too.
    PoopOn("B");
    // The first stop takes the count from 1 to 0; the second must leave it there, or a later limit
    // check would start from a negative number.
    Mouth("B").StopTalking();
    EXPECT_EQ(Manager->ActiveSources(), 0);
    Mouth("B").StopTalking();
    EXPECT_EQ(Manager->ActiveSources(), 0) << "a second stop counts nothing";
}

TEST_F(ActorVoicelineManagerTest, AJawHeldWideOpenTooLongDropsToTheMiddle)
{
    // A curve fixed at 1 holds the jaw at its widest, where the default of 0.5 would not reach the
    // maximum angle.
    Load(Talker(10, "A", 1, "v-test", 1.0f));
    // Five seconds outlast the 104 frames stepped below, so the drop in the angle cannot come from
    // the line ending.
    AddLine("v-test", "PoopedOn", 5.0f);
    PoopOn("A");
    Frames(44);
    EXPECT_NEAR(Mouth("A").JawAngle(), MouthOpener::maxJawAngle, 0.05f);
    Frames(60);
    EXPECT_NEAR(Mouth("A").JawAngle(), MouthOpener::midJawAngle, 0.05f);
}

TEST_F(ActorVoicelineManagerTest, SilenceStartsIdleChatterOfAnIdleActorAfterFiveSeconds)
{
    Load(Talker(10, "A", 1));
    AddLine("v-test", "IdleStanding", 1.0f);
    // At sixty frames a second this is four seconds, short of the five the filler waits for; the
    // 90 frames after it pass that mark.
    Frames(60 * 4);
    EXPECT_FALSE(Mouth("A").IsSpeaking());
    Frames(90);
    EXPECT_FALSE(Mouth("A").IsSpeaking()) << "nobody registered: the filler finds no one";
    // The wait is already over and stays so while nobody can be found, so a single frame after
    // registering is enough to start the line.
    Manager->RegisterMouthOpener(&Mouth("A"));
    Frame();
    EXPECT_TRUE(Mouth("A").IsSpeaking());
    // The next filler waits for five more seconds of silence after this line.
    Frames(60 * 2);
    EXPECT_FALSE(Mouth("A").IsSpeaking());
    Frames(60 * 2);
    EXPECT_FALSE(Mouth("A").IsSpeaking());
    Frames(60 * 2);
    EXPECT_TRUE(Mouth("A").IsSpeaking());
}

TEST_F(ActorVoicelineManagerTest, IdleChatterFollowsTheIdleStateAndSilentVoices)
{
    // The mayor gets a line of his own below, so his silence cannot be put down to an empty
    // database.
    Load(Talker(10, "A", 1) + "," + Talker(20, "Mayor", 2, "v-mayor-gus"));
    AddLine("v-test", "IdleStanding", 1.0f);
    AddLine("v-mayor-gus", "IdleStanding", 1.0f);
    // State 3 is the Walk state, in which an idle line is refused; back in state 23 the same call
    // succeeds.
    Mouth("A").GetStateMachineModule()->ChangeState(3);
    Mouth("A").TriggerIdleLine();
    EXPECT_FALSE(Mouth("A").IsSpeaking()) << "on its way to its idle place";
    Mouth("A").GetStateMachineModule()->ChangeState(23);
    Mouth("A").TriggerIdleLine();
    EXPECT_TRUE(Mouth("A").IsSpeaking());
    // He stands in his idle state, has a matching line, and with A alone talking one of the two
    // places is free, so it is the voice itself that is kept silent.
    Mouth("Mayor").TriggerIdleLine();
    EXPECT_FALSE(Mouth("Mayor").IsSpeaking());
}

TEST_F(ActorVoicelineManagerTest, VoicesVolumeAndNearness)
{
    Load(Talker(10, "A", 0));
    // Asked repeatedly, so that a choice differing from call to call is checked more than once.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_NE(Manager->GetVoice(true, VoiceTypes::Boy), Manager->DroneVoiceId());
        EXPECT_FALSE(Manager->GetVoice(true, VoiceTypes::Boy).empty());
    }
    EXPECT_EQ(Manager->GetVoice(false, VoiceTypes::SWAT), "");
    // A voice the manager does not know plays at full volume instead of being muted.
    EXPECT_EQ(Manager->GetVolume("no-such-voice"), 1.0f);

    struct Case
    {
        float volume, decibels;
    };
    // The volume is clamped to 0..1 and mapped in a straight line to -80..0 decibels: 0.5 gives
    // -80 + 0.5 * 80 = -40, while 2 counts as 1 and -1 as 0.
    for (Case c : {Case{0, -80}, Case{0.5f, -40}, Case{1, 0}, Case{2, 0}, Case{-1, -80}})
    {
        Manager->SetGlobalVolume(c.volume);
        EXPECT_FLOAT_EQ(*Manager->VoiceGroup()->GetFloat("MasterVolume"), c.decibels) << c.volume;
    }

    // The player at the origin faces +Z; the jaw of A stands 5 m ahead and 1.6 m up.
    EXPECT_TRUE(Manager->CheckIfActorIsCloseAndInFront(Mouth("A")));
    // Facing +X puts the actor at a right angle to the view while its distance stays the same, so
    // the refusal comes from direction alone.
    Find<Engine::Transform>("Player")->SetForward(Engine::Vector3(1, 0, 0));
    EXPECT_FALSE(Manager->CheckIfActorIsCloseAndInFront(Mouth("A"))) << "off to the side: not visible";
    // Both points are level with the player's head, so the distance is just z: 10 still counts as
    // close and 10.5 does not.
    EXPECT_TRUE(Manager->IsCloseEnough(Engine::Vector3(0, 1.6f, 10)));
    EXPECT_FALSE(Manager->IsCloseEnough(Engine::Vector3(0, 1.6f, 10.5f)));
}

TEST_F(ActorVoicelineManagerTest, DroneLinesAreRationedToTwoUntilAClipEnds)
{
    Load(Talker(10, "A", 0));
    const std::string drone = Manager->DroneVoiceId();
    AddLine(drone, "DronePatrol", 0.5f);
    AddLine(drone, "PlayerHidAway", 0.5f);
    // Three requests in a row with no frame between them, so no clip can end and free a place: the
    // first two count and the third is dropped.
    Manager->PlayOnPosition(Engine::Vector3(0), VoicelineType::DronePatrol, drone);
    Manager->PlayOnPosition(Engine::Vector3(0), VoicelineType::DronePatrol, drone);
    Manager->PlayOnPosition(Engine::Vector3(0), VoicelineType::DronePatrol, drone);
    EXPECT_EQ(Manager->DronePhraseCounter(), 2);
    Manager->PlayOnPosition(Engine::Vector3(0), VoicelineType::PlayerHidAway, drone);
    EXPECT_EQ(Manager->DronePhraseCounter(), 3) << "other lines still play and count";
    // The drone's own recorded lines may be picked too; the longest lasts under three seconds.
    Frames(360);
    EXPECT_EQ(Manager->DronePhraseCounter(), 0);
}

TEST_F(ActorVoicelineManagerTest, ActorsComingNearRegisterAndChatterAndGoingAwayFallSilentAndLeave)
{
    Load(Talker(10, "A", 1, "v-test", 0.5f, true));
    AddLine("v-test", "IdleStanding", 1.0f);
    EXPECT_FALSE(Registered("A"));
    // The farther band comes first, so the step to band 0 reaches a mouth already on the list and
    // shows that it is not added twice.
    Band("A", 1);
    EXPECT_TRUE(Registered("A"));
    EXPECT_FALSE(Mouth("A").IsSpeaking()) << "the second band registers without chatter";
    Band("A", 0);
    EXPECT_TRUE(Registered("A"));
    EXPECT_TRUE(Mouth("A").IsSpeaking()) << "coming close starts the idle line";
    EXPECT_EQ(Manager->MouthOpeners().size(), 1u) << "registered once";

    Band("A", 2);
    EXPECT_FALSE(Registered("A"));
    EXPECT_FALSE(Mouth("A").IsSpeaking()) << "silenced as it goes away";
    EXPECT_EQ(Manager->ActiveSources(), 0);
}

TEST_F(ActorVoicelineManagerTest, ASwitchedOffActorsMouthLeavesAndIsNeverRegistered)
{
    Load(Talker(10, "Pooled", 1, "v-test", 0.5f, true) + "," + Talker(20, "Quiet", 2, "v-test", 0.5f, true));
    AddLine("v-test", "IdleStanding", 1.0f);
    // Capturing begins after the scene has loaded, so messages from loading are not counted.
    Engine::LogCapture log;
    Band("Pooled", 0);
    ASSERT_TRUE(Mouth("Pooled").IsSpeaking());

    // Back into its pool mid-line: silent and off the list, and the silence filler never reaches it.
    Mouth("Pooled").GetGameObject().SetActive(false);
    EXPECT_FALSE(Registered("Pooled"));
    EXPECT_EQ(Manager->ActiveSources(), 0);
    Band("Pooled", 0);
    EXPECT_FALSE(Registered("Pooled")) << "a report reaching a switched-off actor registers nothing";

    // Only the proximity module switched off: the actor stays about but is not heard.
    Find<ProximityModule>("Quiet")->SetEnabled(false);
    Band("Quiet", 0);
    EXPECT_FALSE(Registered("Quiet"));
    EXPECT_FALSE(Mouth("Quiet").IsSpeaking());

    // Seven seconds exceed the filler's five, so it comes due while the list is empty; picking a
    // switched-off actor would show up in the log.
    Frames(60 * 7);
    EXPECT_EQ(log.Count("not active"), 0);
    EXPECT_EQ(log.Count("[ActorVoicelineManager]"), 0);

    // Sent out again, the next report registers it.
    Mouth("Pooled").GetGameObject().SetActive(true);
    Band("Pooled", 1);
    EXPECT_TRUE(Registered("Pooled"));
}

TEST_F(ActorVoicelineManagerTest, AnyNumberOfNearActorsRegisterQuietly)
{
    constexpr int crowd = 40;
    std::string actors;
    for (int i = 0; i < crowd; ++i)
    {
        if (i > 0)
            actors += ",";
        // Ids start at 100, clear of the player's 90, and step by ten: P0 takes 100 to 103 and P39
        // takes 490 to 493.
        actors += Talker(100 + i * 10, fmt::format("P{}", i), static_cast<float>(i), "v-test", 0.5f, true);
    }
    Load(actors);
    Engine::LogCapture log;
    for (int i = 0; i < crowd; ++i)
        Band(fmt::format("P{}", i), 1);
    EXPECT_EQ(Manager->MouthOpeners().size(), static_cast<size_t>(crowd)) << "the list grows past its first 32";
    EXPECT_EQ(log.Count("[ActorVoicelineManager]"), 0);
    // The even-numbered half leaves, so 20 remain and removal is tested between neighbours that
    // stay.
    for (int i = 0; i < crowd; i += 2)
        Band(fmt::format("P{}", i), 3);
    EXPECT_EQ(Manager->MouthOpeners().size(), static_cast<size_t>(crowd / 2));
    EXPECT_TRUE(Registered("P1"));
    EXPECT_FALSE(Registered("P0"));
}

TEST(AudioMixerGroupsByPath, MatchesEveryGroupWhosePathHoldsTheText)
{
    std::string error;
    auto mixer = Engine::AudioMixer::FromJson("m", nlohmann::json::parse(R"({"groups": [
        {"name": "Master"}, {"name": "Voices", "parent": "Master"}, {"name": "v-a", "parent": "Voices"},
        {"name": "v-ab", "parent": "Voices"}]})"),
                                              error);
    ASSERT_NE(mixer, nullptr) << error;
    // Keeps the order in which the mixer returns the groups, which the comparisons below therefore
    // fix too.
    auto names = [&](std::string_view path)
    {
        std::vector<std::string> found;
        for (auto* group : mixer->FindMatchingGroups(path))
            found.push_back(group->Name());
        return found;
    };
    EXPECT_EQ(names("v-ab"), std::vector<std::string>{"v-ab"});
    // The text may match anywhere in the full path, so "v-a" is also found in
    // "Master/Voices/v-ab".
    EXPECT_EQ(names("v-a"), (std::vector<std::string>{"v-a", "v-ab"}));
    // The children match because their paths contain their parent's; Master does not, its own path
    // being shorter than the text.
    EXPECT_EQ(names("Master/Voices"), (std::vector<std::string>{"Voices", "v-a", "v-ab"}));
    EXPECT_TRUE(names("nothing").empty());
    EXPECT_EQ(Engine::AudioMixer::GroupPath(*mixer->FindGroup("v-a")), "Master/Voices/v-a");
}
