#pragma once
// A nail gun's hinged launch button for the nail gun tests: a fixed mount with one hinged link, and turning the
// link to an angle the way a pressing paw would, read by the button at once.

#include "Sockets/PhysicController/ButtonAngular.h"

#include "engine/physics/ArticulationBody.h"

#include <nlohmann/json.hpp>

namespace NailGunTestSupport
{

// The mount with object id `mountId` and the button link `buttonId`; pressed past 10 degrees, fully at 20.
inline nlohmann::json LaunchButton(int mountId, int buttonId, float x)
{
    return {{"id", mountId},
            {"name", "LaunchMount"},
            {"transform", {{"position", {x, 0, 0}}}},
            {"components", {{{"type", "ArticulationBody"}, {"immovable", true}}}},
            {"children",
             {{{"id", buttonId},
               {"name", "Launch"},
               {"transform", {{"position", {0.2, 0, 0}}}},
               {"components",
                {{{"type", "BoxCollider"}, {"size", {0.1, 0.02, 0.1}}},
                 {{"type", "ArticulationBody"}, {"mass", 0.1}},
                 {{"type", "ButtonAngular"}, {"_fullPressAngle", 20}, {"_stepPressAngle", 10}}}}}}}};
}

inline void Turn(ButtonAngular& button, float degrees)
{
    Engine::ArticulationReducedSpace position;
    position.dofCount = 1;
    position[0] = degrees * 0.01745329f;
    button.GetComponent<Engine::ArticulationBody>()->SetJointPosition(position);
    button.Update();
}

} // namespace NailGunTestSupport
