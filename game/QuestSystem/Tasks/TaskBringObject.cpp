/*
 * Waits for agents of the listed types to enter areas of the listed types and counts each linked
 * group of pickups once. GetHintPoints collects the links, the target pickups and two marker
 * lists, and grabbing or releasing a target switches HintPoints between the objects and the areas.
 * An arrival passes from CheckInArea to HandleTargetPickupInArea, which strikes the group off,
 * frees it from the paw, animates it and counts it. Init must precede ActivateTask, since arrivals
 * are matched against the collected links.
 */
#include "QuestSystem/Tasks/TaskBringObject.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "QuestSystem/Tasks/PickupDCSAgentLink.h"
#include "QuestSystem/Tasks/TaskHintLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(TaskBringObject)

void TaskBringObject::Construct(DistanceCheckSystem* distanceCheckSystem, HandsGrabber* handsGrabber)
{
    QuestTask::Construct(distanceCheckSystem);
    _handsGrabber = handsGrabber;
}

void TaskBringObject::Serialize(Engine::Archive& archive)
{
    QuestTask::Serialize(archive);
    archive.Field("_areaTypes", _areaTypes);
    archive.Field("_agentTypes", _agentTypes);
    archive.Field("_animateObjectOnDestination", _animateObjectOnDestination);
    archive.Field("_destinationPoint", _destinationPoint);
    // Older scenes wrote the flag under its former name.
    if (archive.IsReading() && !archive.Has("_overrideHintPoints") && archive.Has("_overrideHidePoints"))
        archive.Field("_overrideHidePoints", _overrideHintPoints);
    else
        archive.Field("_overrideHintPoints", _overrideHintPoints);
    archive.Field("_overridePoints", _overridePoints);
}

void TaskBringObject::OnDestroy()
{
    // Covers a task destroyed while still active, whose callbacks would otherwise stay bound to a
    // dead object.
    _registrations.RemoveAll();
    _pawConnections.clear();
}

bool TaskBringObject::IsMatchingAreaType(const AreaZoneType& areaType) const
{
    return std::find(_areaTypes.begin(), _areaTypes.end(), areaType) != _areaTypes.end();
}

bool TaskBringObject::IsMatchingAgentType(const CheckAgentType& agentType) const
{
    return std::find(_agentTypes.begin(), _agentTypes.end(), agentType) != _agentTypes.end();
}

void TaskBringObject::GetHintPoints()
{
    _links.clear();
    _targetPickups.clear();
    for (PickupDCSAgentLink* link : GetScene().FindObjectsOfType<PickupDCSAgentLink>(true))
    {
        const DistanceCheckAgent* agent = link->DistanceCheckAgent.Get();
        // An empty type list takes no links at all, and a link without an agent is passed over
        // because no arrival could be matched to it.
        if (_agentTypes.empty() || agent == nullptr || !IsMatchingAgentType(agent->agentType))
            continue;
        _links.emplace_back(link);
        for (const Engine::Ref<Pickup>& pickup : link->Pickups)
            _targetPickups.push_back(pickup);
        // Each link is marked at its own transform, which is also the key for removing that marker
        // on arrival. Override points replace these markers altogether.
        if (!_overrideHintPoints)
            _objectHintPoints.emplace_back(&link->GetTransform(), HintType::Grab, 0.0f, Engine::AssetPath{});
    }
    if (_overrideHintPoints)
        for (const Engine::Ref<Engine::Transform>& point : _overridePoints)
            if (point)
                _objectHintPoints.emplace_back(point.Get(), HintType::Grab, 0.0f, Engine::AssetPath{});
    // Inactive areas are collected too, so one switched on later already has its marker.
    for (DistanceCheckArea* area : GetScene().FindObjectsOfType<DistanceCheckArea>(true))
        if (IsMatchingAreaType(area->AreaZoneType))
            _areaHintPoints.emplace_back(&area->GetTransform(), HintType::Area, 0.0f, Engine::AssetPath{});
    // The task starts by pointing at the objects; the area list waits for a grab.
    HintPoints = _objectHintPoints;
}

void TaskBringObject::ActivateTask()
{
    if (_distanceCheckSystem != nullptr)
    {
        // The same two callbacks serve every pair, as AreaTaskRegistrations keeps just one of each
        // for removal.
        auto onIn = AreaEventCallback::Bind<&TaskBringObject::CheckInArea>(*this);
        auto onLeave = AreaEventCallback::Bind<&TaskBringObject::IgnoreLeave>(*this);
        // Every zone is paired with every agent: 2 zones and 3 agents give 6 registrations, fewer
        // if a type is listed twice.
        for (const AreaZoneType& zone : _areaTypes)
            for (const CheckAgentType& agent : _agentTypes)
                _registrations.Register(*_distanceCheckSystem, agent.Value, zone.Value, onIn, onLeave);
    }
    _pawConnections.clear();
    // Without a grabber, arrivals still count; only the switching of markers and the forced drop
    // fall away.
    if (_handsGrabber != nullptr)
    {
        _pawConnections.emplace_back(
            _handsGrabber->OnEndGrab.Subscribe([this](GripBase* grip, HandType hand) { OnGrab(grip, hand); }));
        _pawConnections.emplace_back(
            _handsGrabber->OnEndUngrab.Subscribe([this](GripBase* grip, HandType hand) { OnUngrab(grip, hand); }));
    }
}

void TaskBringObject::DeactivateTask()
{
    _registrations.RemoveAll();
    _pawConnections.clear();
}

// A null grip, or a grip without a pickup, is no target. Delivered pickups leave _targetPickups,
// so they stop matching as well.
bool TaskBringObject::IsTargetPickup(const GripBase* grip) const
{
    const Pickup* pickup = grip != nullptr ? grip->GetPickup() : nullptr;
    return pickup != nullptr && std::any_of(_targetPickups.begin(), _targetPickups.end(),
                                            [pickup](const Engine::Ref<Pickup>& p) { return p.Get() == pickup; });
}

void TaskBringObject::OnGrab(GripBase* grip, HandType /*handType*/)
{
    // The flag keeps a second target, grabbed while the areas are already marked, from raising
    // another refresh.
    if (IsTargetPickup(grip) && !_isShowingAreaHint)
        ShowAreaHint();
}

void TaskBringObject::OnUngrab(GripBase* grip, HandType /*handType*/)
{
    if (IsTargetPickup(grip) && _isShowingAreaHint)
        ShowObjectHint();
}

void TaskBringObject::ShowAreaHint()
{
    // The list and the flag change before the event, because listeners read HintPoints from the
    // task they are handed.
    HintPoints = _areaHintPoints;
    _isShowingAreaHint = true;
    OnHintPointsUpdated.Invoke(*this);
}

void TaskBringObject::ShowObjectHint()
{
    HintPoints = _objectHintPoints;
    _isShowingAreaHint = false;
    OnHintPointsUpdated.Invoke(*this);
}

void TaskBringObject::CheckInArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea)
{
    if (IsMatchingAreaType(distanceCheckArea.AreaZoneType) && IsMatchingAgentType(distanceCheckAgent.agentType))
    {
        // Looked up by the agent itself, not by its type. A delivered group is gone from _links,
        // so its agent entering again counts nothing.
        auto link = std::find_if(_links.begin(), _links.end(),
                                 [&distanceCheckAgent](const Engine::Ref<PickupDCSAgentLink>& l)
                                 { return l && l->DistanceCheckAgent.Get() == &distanceCheckAgent; });
        if (link != _links.end())
        {
            // A copy, since the call below erases this entry from _links and so invalidates the
            // iterator.
            Engine::Ref<PickupDCSAgentLink> arrived = *link;
            HandleTargetPickupInArea(*arrived);
        }
    }
    // Tested after the arrival is handled, so the group that fills the count also ends the task in
    // the same call.
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}

void TaskBringObject::HandleTargetPickupInArea(PickupDCSAgentLink& link)
{
    // Struck off before the drop and the count event, so code reached from either no longer finds
    // this group outstanding.
    std::erase_if(_links, [&link](const Engine::Ref<PickupDCSAgentLink>& l) { return l.Get() == &link; });
    if (!_overrideHintPoints)
        TaskHintLists::RemoveFirst(_objectHintPoints, &link.GetTransform());
    // Set before the drop so that a group that was not in the paw also gets the shortened list; in
    // that case no release comes to replace it.
    HintPoints = _objectHintPoints;

    // The paw lets go of the group when it holds any of it (the release reaches OnUngrab, which puts the
    // markers back on the objects still to bring).
    bool heldByPaw = false;
    // A copy, so that nothing set off by the drop can alter the list between the two loops.
    std::vector<Engine::Ref<Pickup>> pickups = link.Pickups;
    for (const Engine::Ref<Pickup>& pickup : pickups)
    {
        if (!pickup)
            continue;
        // Attraction and grabbing are turned off before the drop, so the paw cannot take the
        // pickup straight back.
        pickup->OutlineHide();
        pickup->IsAttractable = false;
        pickup->SetIsGrabbable(false);
        bool left = false;
        bool right = false;
        pickup->CheckIsGrabbed(left, right);
        heldByPaw = heldByPaw || right;
    }
    if (heldByPaw && _handsGrabber != nullptr)
        _handsGrabber->Drop(true, true);
    // The targets are struck off only after the drop: OnUngrab() asks IsTargetPickup(), and a
    // pickup already removed would be ignored, leaving the area markers showing.
    for (const Engine::Ref<Pickup>& pickup : pickups)
    {
        std::erase_if(_targetPickups, [&pickup](const Engine::Ref<Pickup>& p) { return p.Get() == pickup.Get(); });
        if (pickup && _animateObjectOnDestination)
            AnimateArrival(*pickup);
    }
    // Keeps the count from passing the goal. With SubTaskCount 2, a third group brought to a
    // cycled task leaves it at 2.
    if (SubTaskCompletedCount < SubTaskCount)
        ActionSubTaskIncrement();
}

// Runs three tweens of equal length on one transform: a hop to the destination, a full turn and a
// shrink. The end of the shrink switches the pickup off.
void TaskBringObject::AnimateArrival(Pickup& pickup)
{
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Transform& transform = pickup.GetTransform();
    // With no destination point set, the pickup hops on the spot where it arrived.
    const Engine::Vector3 destination = _destinationPoint ? _destinationPoint->GetPosition() : transform.GetPosition();
    // Shared by the callbacks below, which test it at each step because the pickup may be gone
    // before the tweens finish.
    Engine::Ref<Engine::Transform> target = &transform;
    tweens
        .Jump([target] { return target ? target->GetPosition() : Engine::Vector3(0.0f); },
              [target](Engine::Vector3 p)
              {
                  if (target)
                      target->SetPosition(p);
              },
              destination, 0.25f, 1, ArrivalDuration)
        .SetTarget(&transform);
    // Rotation and axis are captured once, and each step sets the turn from that start: 90 is a
    // quarter turn and 360 is back where it began. Reading the current rotation at each step would
    // pile the angles up.
    const Engine::Quaternion start = transform.GetRotation();
    const Engine::Vector3 up = transform.Up();
    tweens
        .Value(0.0f, 360.0f, ArrivalDuration,
               [target, start, up](float angle)
               {
                   if (target)
                       target->SetRotation(Engine::AngleAxis(angle, up) * start);
               })
        .SetTarget(&transform);
    Engine::Ref<Engine::GameObject> object = &pickup.GetGameObject();
    // InBack swells the pickup slightly before shrinking it. The target of 0.001 stops just short
    // of a zero scale.
    tweens
        .To([target] { return target ? target->GetLocalScale() : Engine::Vector3(0.0f); },
            [target](Engine::Vector3 s)
            {
                if (target)
                    target->SetLocalScale(s);
            },
            Engine::Vector3(0.001f), ArrivalDuration)
        .SetEase(Engine::Ease::InBack)
        .SetTarget(&transform)
        .OnComplete(
            [object]
            {
                if (object)
                    object->SetActive(false);
            });
}
