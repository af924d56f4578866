/*
 * Builds a scene around one DistanceCheckSystem and turns its global enter and leave events into
 * strings that tests can compare. SetUp subscribes the recorder before a test can add handlers of
 * its own. Tests then place agents and areas, move them, and call Step, which runs one frame and
 * returns what that frame raised. The strings are built from object names, so elements need
 * distinct names to be told apart.
 */
#pragma once
// A runtime with one distance-check system and helpers to place agents and areas and to record the
// events the system raises, frame by frame.

#include "support/RuntimeFixture.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace TestSupport
{

class DistanceCheckFixture : public RuntimeFixture
{
protected:
    // Belongs to the game object in the persistent scene; the fixture only points to it.
    DistanceCheckSystem* System = nullptr;
    // "in:agent:area" / "out:agent:area", in the order raised by the system's global events.
    std::vector<std::string> Events;

    void SetUp() override
    {
        System = PersistentScene().CreateGameObject("DistanceCheckSystem").AddComponent<DistanceCheckSystem>();
        System->OnAgentInArea.Subscribe([this](DistanceCheckAgent& agent, DistanceCheckArea& area)
                                        { Events.push_back("in:" + Name(agent) + ":" + Name(area)); });
        System->OnAgentLeaveArea.Subscribe([this](DistanceCheckAgent& agent, DistanceCheckArea& area)
                                           { Events.push_back("out:" + Name(agent) + ":" + Name(area)); });
    }

    static std::string Name(const Engine::Component& c) { return c.GetGameObject().GetName(); }

    // Builds an agent that is ready to join. The system does not list it at once: the request is
    // applied during a later frame, so tests call Step before they rely on its slot.
    DistanceCheckAgent& MakeAgent(const std::string& name, Engine::Vector3 position, int agentType = 1,
                                  bool collectAreas = false)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject(name);
        // Inactive until position, type and system are set, so that the component is first enabled
        // with all of them in place.
        go.SetActive(false);
        go.GetTransform().SetPosition(position);
        auto* agent = go.AddComponent<DistanceCheckAgent>();
        agent->agentType.Value = agentType;
        agent->collectAreas = collectAreas;
        agent->Construct(*System);
        go.SetActive(true);
        return *agent;
    }

    // Places an area in the same way as MakeAgent. The scale carries the size: a sphere's radius
    // is half its x scale, and a box extends half of each scale to either side, so (2, 2, 8)
    // reaches 4 along its own z.
    DistanceCheckArea& MakeArea(const std::string& name, AreaFormType form, Engine::Vector3 position,
                                Engine::Vector3 scale, int zoneType = 1, AreaFunction function = AreaFunction::None,
                                Engine::Vector3 eulerDegrees = Engine::Vector3(0.0f))
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject(name);
        // Form, function, zone type and transform must be set before activation, just as for
        // agents.
        go.SetActive(false);
        Engine::Transform& t = go.GetTransform();
        t.SetPosition(position);
        t.SetLocalScale(scale);
        t.SetEulerAngles(eulerDegrees);
        auto* area = go.AddComponent<DistanceCheckArea>();
        area->AreaFormType = form;
        area->AreaFunction = function;
        area->AreaZoneType.Value = zoneType;
        area->Construct(*System);
        go.SetActive(true);
        return *area;
    }

    static void MoveTo(Engine::Component& c, Engine::Vector3 position) { c.GetTransform().SetPosition(position); }

    // Runs one frame and returns the events it raised.
    std::vector<std::string> Step()
    {
        // Drops whatever was recorded since the last step, so the result holds this frame's events
        // alone and tests need not clear the list themselves.
        Events.clear();
        Frame();
        return Events;
    }
};

} // namespace TestSupport
