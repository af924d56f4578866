#pragma once
// Asks for groups of objects (PickupDCSAgentLink) to be carried into areas of the listed zone types: each group
// that arrives counts once, leaves play and, by default, hops to the destination point, spins and shrinks away.
// The markers show the target areas while the paw holds one of the objects still to bring, and those objects
// otherwise. Scene component under its quest; main thread only.

#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "GrabSystem/HandType.h"
#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/AreaTaskRegistrations.h"

#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;
class GripBase;
class HandsGrabber;
class Pickup;
class PickupDCSAgentLink;

class TaskBringObject final : public QuestTask
{
public:
    static constexpr float ArrivalDuration = 0.75f;

    void Construct(DistanceCheckSystem* distanceCheckSystem, HandsGrabber* handsGrabber);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void CheckInArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea);
    void HandleTargetPickupInArea(PickupDCSAgentLink& link);
    bool IsMatchingAreaType(const AreaZoneType& areaType) const;
    bool IsMatchingAgentType(const CheckAgentType& agentType) const;
    void OnGrab(GripBase* grip, HandType handType);
    void OnUngrab(GripBase* grip, HandType handType);
    void ShowAreaHint();
    void ShowObjectHint();
    bool IsShowingAreaHint() const { return _isShowingAreaHint; }

private:
    void IgnoreLeave(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/) {}
    bool IsTargetPickup(const GripBase* grip) const;
    void AnimateArrival(Pickup& pickup);

    std::vector<AreaZoneType> _areaTypes;
    std::vector<CheckAgentType> _agentTypes;
    bool _animateObjectOnDestination = true;
    Engine::Ref<Engine::Transform> _destinationPoint;
    bool _overrideHintPoints = false;
    std::vector<Engine::Ref<Engine::Transform>> _overridePoints;
    HandsGrabber* _handsGrabber = nullptr;

    std::vector<Engine::Ref<PickupDCSAgentLink>> _links;
    std::vector<Engine::Ref<Pickup>> _targetPickups;
    std::vector<HintPoint> _objectHintPoints;
    std::vector<HintPoint> _areaHintPoints;
    bool _isShowingAreaHint = false;

    AreaTaskRegistrations _registrations;
    std::vector<Engine::ScopedConnection> _pawConnections;
};
