#include "support/TownPlay.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Police/Picket/PAPlayerSystem.h"
#include "Police/Picket/PicketSystem.h"
#include "Police/States/Picket/GeneralPatrolState.h"
#include "Police/States/Picket/MayorSpeakState.h"
#include "Police/States/Picket/PicketIdleState.h"
#include "Police/Wanted/WantedSystem.h"
#include "Sockets/Sockets/SocketAttachOnStart.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::PicketIdleState;

namespace
{
// The town as the game plays it, its picket set to come round within seconds instead of minutes: the bird
// stands at its start, within reach of the picket behind it.
class StreetPicketInTownTest : public TestSupport::TownPlayFixture
{
protected:
    PicketSystem* Picket = nullptr;
    PAPlayerSystem* PA = nullptr;
    // Cycle 3-4 s with announcements 1 s apart, 20 s to gather, 12 s of speech.
    static constexpr float CycleMax = 4.0f;

    void BeforeTownLoads() override { Random::Seed(43); }
    bool LoadTownScene(std::string& error) override
    {
        std::ifstream file(Runtime.Assets().Root() / "scenes" / (std::string(TownScene) + ".json"));
        nlohmann::json town = nlohmann::json::parse(file);
        if (!ShortenPicket(town))
        {
            error = "the town has no picket";
            return false;
        }
        return Runtime.Scenes().LoadSceneDocument(TownScene, town, &error);
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Picket = Town->FindObjectOfType<PicketSystem>();
        PA = Town->FindObjectOfType<PAPlayerSystem>();
        ASSERT_NE(Picket, nullptr);
        ASSERT_NE(PA, nullptr);
        ASSERT_NE(Wanted, nullptr);
    }

    // The scene data of the picket, wherever it sits in the town.
    static bool ShortenPicket(nlohmann::json& node)
    {
        if (node.is_object() && node.contains("type") && node["type"] == "PicketSystem")
        {
            node["_picketPeriod"] = {3, CycleMax};
            node["_picketAttentionPeriod"] = 1;
            node["_picketPreparingDuration"] = 20;
            node["_picketDuration"] = 12;
            return true;
        }
        if (node.is_structured())
            for (auto& child : node)
                if (ShortenPicket(child))
                    return true;
        return false;
    }

    static StateMachineModule& Machine(Actor& actor) { return actor.GetModule<StateMachineModule>(); }
    static PicketIdleState* PicketIdle(Actor& actor)
    {
        PicketIdleState* state = nullptr;
        Machine(actor).TryGetState(ActorStates::PicketIdleState, state);
        return state;
    }
    bool AllProtestersIn(int stateID) const
    {
        for (const Ref<Actor>& actor : Picket->Actors())
            if (!actor || !Machine(*actor).IsState(stateID))
                return false;
        return true;
    }
    bool PAPlaying() const
    {
        for (const PASource& source : PA->Sources())
            if (!source.AudioSource || !source.AudioSource->IsPlaying())
                return false;
        return !PA->Sources().empty();
    }
};

TEST_F(StreetPicketInTownTest, APicketFormsWithPropsAndAnnouncementsAndBreaksUpLeavingThePointsFree)
{
    ASSERT_EQ(Picket->Actors().size(), 4u);
    Frames(3);
    // Heard after the PA's own handlers, which subscribed as the town started.
    int soon = 0, in30 = 0, start = 0;
    bool playedEach = true;
    auto s1 = Picket->OnSoonPicket.Subscribe([&] { ++soon, playedEach = playedEach && PAPlaying(); });
    auto s2 = Picket->OnIn30SecPicket.Subscribe([&] { ++in30, playedEach = playedEach && PAPlaying(); });
    auto s3 = Picket->OnPicketStart.Subscribe([&] { ++start, playedEach = playedEach && PAPlaying(); });
    // Between pickets the mayor and the general are not in the town.
    EXPECT_FALSE(Picket->Mayor()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Picket->General()->GetGameObject().ActiveSelf());

    // Within its cycle the picket starts, each step announced on both PA megaphones; the bird is close, so
    // the mayor and the general appear at once, behind the camera.
    ASSERT_TRUE(RunUntil(CycleMax + 2.0f, [&] { return Picket->CurrentPhase() == PicketSystem::Phase::Gathering; }));
    EXPECT_EQ(std::make_tuple(soon, in30, start), std::make_tuple(1, 1, 1));
    EXPECT_TRUE(playedEach);
    EXPECT_EQ(PA->Sources().size(), 2u);
    EXPECT_TRUE(PA->CurrentPAClip() != nullptr);
    EXPECT_TRUE(Picket->Mayor()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Machine(*Picket->Mayor()).IsState(ActorStates::PicketIdleState));

    // The protesters walk to the picket and stand there, props in hand; every stand point they reached is free.
    ASSERT_TRUE(RunUntil(20.0f, [&] { return AllProtestersIn(ActorStates::PicketIdleState); }));
    int props = 0;
    for (const Ref<Actor>& actor : Picket->Actors())
        if (Velmora::VR::SocketAttachOnStart* prop = PicketIdle(*actor)->HeldProp())
        {
            ++props;
            EXPECT_TRUE(prop->GetGameObject().ActiveInHierarchy());
        }
    EXPECT_GE(props, 1);
    EXPECT_EQ(Picket->Points().HeldCount(), 0);

    // Speech and patrol.
    ASSERT_TRUE(RunUntil(20.0f, [&] { return Picket->CurrentPhase() == PicketSystem::Phase::Speech; }));
    EXPECT_TRUE(Machine(*Picket->Mayor()).IsState(ActorStates::MayorSpeakState));
    EXPECT_TRUE(Machine(*Picket->General()).IsState(ActorStates::GeneralPatrolState));
    auto* speech = dynamic_cast<Velmora::Zoo::Actors::MayorSpeakState*>(Machine(*Picket->Mayor()).CurrentState());
    ASSERT_NE(speech, nullptr);
    ASSERT_TRUE(RunUntil(12.0f, [&] { return speech->CheerRounds() >= 1; }));
    EXPECT_GE(speech->Speeches(), 1);
    auto* patrol = dynamic_cast<Velmora::Zoo::Actors::GeneralPatrolState*>(Machine(*Picket->General()).CurrentState());
    ASSERT_NE(patrol, nullptr);
    EXPECT_GE(patrol->CurrentPoint(), 0) << "the general is on his round";

    // The picket breaks up: the protesters go back to their places and give every prop back.
    ASSERT_TRUE(RunUntil(12.0f, [&] { return Picket->CurrentPhase() == PicketSystem::Phase::CountingDown; }));
    EXPECT_TRUE(AllProtestersIn(ActorStates::ReturnToIdle) || AllProtestersIn(ActorStates::IdleStanding));
    EXPECT_EQ(Picket->Points().HeldCount(), 0);
    EXPECT_EQ(Picket->HandBanners().HeldCount() + Picket->Megaphone().HeldCount(), 0);
    for (const Ref<Socketable>& banner : Picket->HandBanners().Items)
        EXPECT_FALSE(banner->GetGameObject().ActiveSelf());
    // The mayor and the general left unseen, far enough from the bird.
    EXPECT_FALSE(Picket->Mayor()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Picket->General()->GetGameObject().ActiveSelf());
}

TEST_F(StreetPicketInTownTest, AKnockedOutProtesterEndsThePicketInAFightAndTheBirdGetsAStar)
{
    ASSERT_TRUE(RunUntil(CycleMax + 22.0f, [&] { return AllProtestersIn(ActorStates::PicketIdleState); }));
    ASSERT_EQ(Wanted->WantedLevel(), 0);
    Actor& protester = *Picket->Actors()[0];
    Machine(protester).ChangeState(Velmora::Actors::ActorStatesBase::Knockout);
    Frames(3);
    EXPECT_EQ(Wanted->WantedLevel(), 1);
    EXPECT_EQ(Picket->CurrentPhase(), PicketSystem::Phase::Ending);
    // The others react to the bird and leave the picket, giving back what they held.
    for (const Ref<Actor>& other : Picket->Actors())
        EXPECT_FALSE(Machine(*other).IsState(ActorStates::PicketIdleState)) << other->GetGameObject().GetName();
    EXPECT_EQ(Picket->HandBanners().HeldCount() + Picket->Megaphone().HeldCount(), 0);
}

} // namespace
