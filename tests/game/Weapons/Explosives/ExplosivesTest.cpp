#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "Weapons/Explosives/Dynamite.h"
#include "Weapons/Explosives/LandMine.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Engine::Vector3;
using nlohmann::json;

namespace
{

class ExplosivesTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    Engine::DiContainer Scene{Runtime, &Contexts.ProjectContainer()};
    Velmora::QES::QueriedEventSystem* Events = nullptr;
    // What a listener at the origin heard.
    std::vector<Velmora::QES::ExplosionEventMessage> Heard;
    Engine::ScopedConnection Listening;

    void SetUp() override
    {
        Engine::GameObject& events = Make({{"name", "Events"}, {"components", {{{"type", "QueriedEventSystem"}}}}});
        Events = events.GetComponent<Velmora::QES::QueriedEventSystem>();
        Scene.Bind<Velmora::QES::QueriedEventSystem>().FromInstance(*Events);
        Engine::GameObject& listener =
            Make({{"name", "Listener"},
                  {"components", {{{"type", "QESReceiver"}, {"_events", {"ExplosionEventMessage"}}}}}});
        Listening = listener.GetComponent<Velmora::QES::QESReceiver>()->Subscribe<Velmora::QES::ExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message)
            { Heard.push_back(static_cast<Velmora::QES::ExplosionEventMessage&>(message)); });
        Frame();
    }

    Engine::GameObject& Make(const json& object)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {object}}}, "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        Scene.InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        return *roots.front();
    }
    // An explosive of `kind` lying at `position` on no ground (it floats), with its fields.
    Engine::GameObject& MakeExplosive(const char* kind, Vector3 position, json fields)
    {
        fields["type"] = kind;
        fields["_activationSound"] = "sounds/ImpactWood";
        return Make({{"name", kind},
                     {"transform", {{"position", {position.x, position.y, position.z}}}},
                     {"components",
                      {{{"type", "Rigidbody"}, {"useGravity", false}, {"isKinematic", true}},
                       {{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}},
                       {{"type", "Pickup"}},
                       fields}}});
    }
    Engine::GameObject& MakePasserBy(Vector3 position)
    {
        return Make({{"name", "PasserBy"},
                     {"layer", 10},
                     {"transform", {{"position", {position.x, position.y, position.z}}}},
                     {"components", {{{"type", "CapsuleCollider"}}}}});
    }
    bool Looping(const Engine::GameObject& object)
    {
        return Contexts.ProjectContainer().Resolve<Velmora::Audio::AudioManager>().BusyLoopAudioSources().contains(
            object.GetInstanceID());
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(ExplosivesTest, ALandMineGoesOffInTheStepItSensesSomeoneOrByItselfWhenItsTimeIsUp)
{
    struct Case
    {
        const char* what;
        float passerBy; // metres from the mine; negative: nobody
        float goesOffAfter;
    };
    const Case cases[] = {{"someone within its radius", 2.0f, 0.0f}, {"nobody near", -1.0f, 30.0f}};
    float x = 20.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        x += 100.0f;
        Engine::GameObject& mine =
            MakeExplosive("LandMine", {x, 0, 0}, {{"_layerMask", 1 << 10}, {"_detectionRadius", 3}});
        if (c.passerBy >= 0.0f)
            MakePasserBy({x + c.passerBy, 0, 0});
        Frame();
        mine.GetComponent<LandMine>()->ActivateExplosive();
        EXPECT_TRUE(Looping(mine));
        if (c.goesOffAfter > 0.0f)
        {
            Run(c.goesOffAfter - 0.5f);
            EXPECT_TRUE(mine.ActiveSelf()) << "still waiting";
        }
        Run(c.goesOffAfter > 0.0f ? 1.0f : 1.0f / 60.0f);
        EXPECT_FALSE(mine.ActiveSelf());
        EXPECT_FALSE(Looping(mine)) << "the arming loop ends with the blast";
    }
}

TEST_F(ExplosivesTest, LitDynamiteGoesOffWhenItsFuseHasBurntWithoutHurtingThePlayerAndADisarmedOneFallsSilent)
{
    Engine::GameObject& stick = MakeExplosive("Dynamite", {1, 0, 0}, {{"_duration", 2}, {"_explosionForce", 7}});
    Frame();
    auto* dynamite = stick.GetComponent<Dynamite>();
    dynamite->ActivateExplosive();
    Run(1.9f);
    EXPECT_TRUE(stick.ActiveSelf());
    EXPECT_TRUE(Heard.empty());
    Run(0.3f);
    EXPECT_FALSE(stick.ActiveSelf());
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Position, Vector3(1, 0, 0));
    EXPECT_EQ(Heard[0].Force, 7.0f);
    EXPECT_EQ(Heard[0].PlayerDamage, -1.0f);

    // Lit, then put out before its time: no blast, and the fuse's loop stops.
    stick.SetActive(true);
    dynamite->ActivateExplosive();
    Run(0.5f);
    EXPECT_TRUE(Looping(stick));
    dynamite->Deactivate();
    EXPECT_FALSE(Looping(stick));
    Run(3.0f);
    EXPECT_EQ(Heard.size(), 1u);
}

} // namespace
