#pragma once
// Something whose presence in distance-check areas matters (the player, pedestrians, drones, quest
// objects). Registers with the scene's DistanceCheckSystem while enabled; the system raises the agent's
// own enter and leave events after its pattern subscribers and its global events, and, with collectAreas,
// the agent keeps the list of areas it is in. A component; injected by the container before it is first
// enabled. Main thread only.

#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "GeneralTools/StaticList/StaticListElement.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class DistanceCheckArea;
class DistanceCheckSystem;

class DistanceCheckAgent final : public Engine::Behaviour, public StaticListElement
{
public:
    CheckAgentType agentType;
    // Keep Areas up to date from the agent's own events.
    bool collectAreas = false;

    Engine::Event<DistanceCheckArea&> OnAgentInArea;
    Engine::Event<DistanceCheckArea&> OnAgentLeaveArea;

    void Construct(DistanceCheckSystem& distanceCheckSystem);

    // The areas the agent is in, in the order entered (with collectAreas). Entries of destroyed areas read
    // null until the system drops them.
    const std::vector<Engine::Ref<DistanceCheckArea>>& Areas() const { return areas; }

    // Called by the system when an area leaves it: the agent gets no leave event for it, so it forgets the
    // area here (and any destroyed area with it).
    void DropArea(const DistanceCheckArea* area);

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void OnInArea(DistanceCheckArea& area);
    void OnLeaveArea(DistanceCheckArea& area);
    void AttachAreaHandlers();
    void DetachAreaHandlers();

    std::vector<Engine::Ref<DistanceCheckArea>> areas;
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    Engine::ScopedConnection _inAreaConnection;
    Engine::ScopedConnection _leaveAreaConnection;
};
