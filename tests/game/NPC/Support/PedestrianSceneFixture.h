/*
 * Sets up one pedestrian for a test to work with. A derived test calls LoadPedestrian first, which
 * builds the scene from JSON text, runs a frame and then fills the pointers that the test body
 * reads. After that the test moves the bird or changes states through those pointers and lets time
 * pass with Run.
 */
#pragma once
// The town's pedestrian template on a ground slab with the wanted system, a stand-in for the bird (a small
// ball on the "Player" layer carrying the player's distance-check agent, far away at first) and the scene's
// distance checks. The modules are reached after the first frame has started the actor.

#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"

namespace TestSupport
{

class PedestrianSceneFixture : public ActorSceneFixture
{
protected:
    // These are plain pointers to objects the fixture does not own. They are null until
    // LoadPedestrian has run, and a failed assertion in it leaves the ones set after that point
    // null.
    Velmora::Actors::Actor* Pedestrian = nullptr;
    Velmora::Actors::StateMachineModule* Machine = nullptr;
    PedestrianSensorModule* Sensor = nullptr;
    Velmora::Zoo::Actors::ActorPersonality* Personality = nullptr;
    WantedSystem* Wanted = nullptr;
    Engine::Transform* Bird = nullptr;
    GameplayEventSystem* Hub = nullptr;

    void LoadPedestrian()
    {
        // The ids matter: the installers below refer to 20 for the bird's transform and 21 for the
        // wanted system. The slab is 1 high and centred at y -0.5, so its top lies at y 0. It
        // reaches to z 30, so the bird at z 60 starts beyond its edge.
        const std::string objects = R"(
          {"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"id": 11, "name": "Pedestrian", "template": "templates/Pedestrian"},
          {"id": 20, "name": "Bird", "layer": 7, "transform": {"position": [0, 1, 60]},
           "components": [{"type": "SphereCollider", "radius": 0.2}, {"type": "DistanceCheckAgent", "agentType": "Player"}]},
          {"id": 21, "name": "Wanted", "components": [{"type": "WantedSystem", "_playerAgentType": "Player", "_hideZoneType": "Hide",
                                                   "_wantedZoneType": "Wanted"}]})";
        std::string error;
        ASSERT_TRUE(LoadScene(
            objects, &error, true,
            {R"({"type": "PlayerRigStandIn", "_rig": {"ref": 20, "component": "Transform"}})",
             R"({"type": "TaskSchedulerInstaller"})",
             R"({"type": "WantedSystemInstaller", "_wantedSystem": {"ref": 21, "component": "WantedSystem"}})"}))
            << error;
        Frame();
        Pedestrian = Find<Velmora::Actors::Actor>("Pedestrian");
        ASSERT_NE(Pedestrian, nullptr);
        Machine = &Pedestrian->GetModule<Velmora::Actors::StateMachineModule>();
        Sensor = &Pedestrian->GetModule<PedestrianSensorModule>();
        Personality = &Pedestrian->GetModule<Velmora::Zoo::Actors::ActorPersonality>();
        Wanted = Find<WantedSystem>("Wanted");
        Bird = Find<Engine::Transform>("Bird");
        Hub = &Contexts.ProjectContainer().Resolve<GameplayEventSystem>();
        ASSERT_NE(Wanted, nullptr);
    }

    // Turns seconds into frames at 60 a second, rounded to the nearest: 0.99 gives 59.4, plus 0.5
    // is 59.9, cut to 59. Without the half, a product just under a whole number would lose a
    // frame.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

} // namespace TestSupport
