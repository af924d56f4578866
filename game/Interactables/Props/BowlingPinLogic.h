#pragma once
// A bowling pin that reports, once, when it has been knocked out of the area around its standing place; the
// bowling task counts these reports. It never stands itself up again. Scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;

class BowlingPinLogic final : public Engine::Behaviour
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    bool IsKnockedOut() const { return _knockedOut; }

    Engine::Event<BowlingPinLogic&> OnKnockedDown;

private:
    void Unsubscribe();

    Engine::Ref<DistanceCheckAgent> _agent;
    Engine::Ref<DistanceCheckArea> _area;
    bool _knockedOut = false;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    Engine::ScopedConnection _leaveConnection;
};
