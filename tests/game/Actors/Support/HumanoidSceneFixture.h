#pragma once
// The town's humanoid template standing alone on a ground slab, with the distance checks its modules ask
// for; Actor() and the module lookups reach its parts after the first frame has started it.

#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Scripts/Base/Actor.h"

namespace TestSupport
{

class HumanoidSceneFixture : public ActorSceneFixture
{
protected:
    Velmora::Actors::Actor* Humanoid = nullptr;

    // `extra`: more objects for the scene, written as in LoadScene.
    void LoadHumanoid(const std::string& extra = "")
    {
        std::string objects = R"({"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]},
            "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"id": 11, "name": "Pedestrian", "template": "templates/Humanoid"})";
        if (!extra.empty())
            objects += "," + extra;
        std::string error;
        ASSERT_TRUE(LoadScene(objects, &error, true)) << error;
        Frame();
        Humanoid = Find<Velmora::Actors::Actor>("Pedestrian");
        ASSERT_NE(Humanoid, nullptr);
    }
};

} // namespace TestSupport
