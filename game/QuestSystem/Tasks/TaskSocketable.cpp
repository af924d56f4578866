/*
 * Follows objects in and out of sockets and keeps the markers in step. Init collects the matching
 * sockets, objects and pickups, GetHintPoints builds the marker lists from them, and ActivateTask
 * subscribes to the events that change the count. Two working lists hold the markers still open,
 * two full lists serve to restore them, and HintPoints is a copy of whichever working list is on
 * show. Init therefore has to come before the other two steps.
 */
#include "QuestSystem/Tasks/TaskSocketable.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "QuestSystem/Tasks/TaskHintLists.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <array>

BIRDTOWN_REGISTER_COMPONENT(TaskSocketable)

std::span<const std::pair<SocketableTaskType, const char*>> EnumNames(SocketableTaskType)
{
    static constexpr std::array<std::pair<SocketableTaskType, const char*>, 2> names{{
        {SocketableTaskType::Attach, "Attach"},
        {SocketableTaskType::Detach, "Detach"},
    }};
    // The span points into the array, which must be static to outlive this call.
    return names;
}

void TaskSocketable::Construct(DistanceCheckSystem* distanceCheckSystem, HandsGrabber* handsGrabber)
{
    QuestTask::Construct(distanceCheckSystem);
    _handsGrabber = handsGrabber;
}

void TaskSocketable::Serialize(Engine::Archive& archive)
{
    QuestTask::Serialize(archive);
    archive.Field("_taskType", _taskType);
    archive.Field("_socketTypes", _socketTypes);
    archive.Field("_socketableTypes", _socketableTypes);
}

void TaskSocketable::OnDestroy()
{
    _connections.clear();
}

void TaskSocketable::Init()
{
    // Emptying the lists first keeps a repeated Init from collecting the same sockets and objects
    // twice.
    _sockets.clear();
    _socketables.clear();
    _pickups.clear();
    for (SocketBase* socket : GetScene().FindObjectsOfType<SocketBase>(true))
        if (std::find(_socketTypes.begin(), _socketTypes.end(), socket->GetSocketType()) != _socketTypes.end())
            _sockets.emplace_back(socket);
    for (Socketable* socketable : GetScene().FindObjectsOfType<Socketable>(true))
        if (IsMatchingSocketableType(*socketable))
        {
            _socketables.emplace_back(socketable);
            _pickups.emplace_back(socketable->GetPickup());
        }
    QuestTask::Init();
}

void TaskSocketable::GetHintPoints()
{
    // Detach mode makes no socket markers, so both socket lists stay empty and only the objects
    // are marked.
    if (_taskType == SocketableTaskType::Attach)
        for (const Engine::Ref<SocketBase>& socket : _sockets)
            _socketHintPoints.emplace_back(&socket->GetTransform(), HintType::Area, _yOffset, Engine::AssetPath{});
    for (const Engine::Ref<Socketable>& socketable : _socketables)
        _socketableHintPoints.emplace_back(&socketable->GetTransform(), HintType::Grab, _yOffset, Engine::AssetPath{});
    // These full copies are never shortened by attaching or detaching; RestoreHints takes lost
    // markers from them.
    _allSocketHintPoints = _socketHintPoints;
    _allSocketableHintPoints = _socketableHintPoints;
    HintPoints = _socketableHintPoints;
}

void TaskSocketable::ActivateTask()
{
    // Dropping the old connections first means a second activation does not count each movement
    // twice.
    _connections.clear();
    for (const Engine::Ref<SocketBase>& socket : _sockets)
    {
        if (!socket)
            continue;
        _connections.emplace_back(
            socket->Attached.Subscribe([this](Socketable* s, bool forced) { OnAttach(s, forced); }));
        _connections.emplace_back(socket->Unattached.Subscribe([this](Socketable* s) { OnDetach(s); }));
    }
    // Grabbing matters only in Attach mode, where it switches between object and socket markers.
    // Without a grabber the markers stay on the objects, and counting still works.
    if (_taskType == SocketableTaskType::Attach && _handsGrabber != nullptr)
    {
        _connections.emplace_back(
            _handsGrabber->OnEndGrab.Subscribe([this](GripBase* grip, HandType hand) { OnGrab(grip, hand); }));
        _connections.emplace_back(
            _handsGrabber->OnEndUngrab.Subscribe([this](GripBase* grip, HandType hand) { OnUngrab(grip, hand); }));
    }
}

void TaskSocketable::DeactivateTask()
{
    _connections.clear();
}

bool TaskSocketable::IsMatchingSocketableType(const Socketable& socketable) const
{
    return std::find(_socketableTypes.begin(), _socketableTypes.end(), socketable.GetSocketableType()) !=
           _socketableTypes.end();
}

bool TaskSocketable::IsCountedPickup(const GripBase* grip) const
{
    // A null pickup is rejected before the search; otherwise it would match an empty reference in
    // _pickups.
    const Pickup* pickup = grip != nullptr ? grip->GetPickup() : nullptr;
    return pickup != nullptr && std::any_of(_pickups.begin(), _pickups.end(),
                                            [pickup](const Engine::Ref<Pickup>& p) { return p.Get() == pickup; });
}

void TaskSocketable::OnGrab(GripBase* grip, HandType /*handType*/)
{
    // When the socket markers are already showing, a further grab neither copies the list nor
    // notifies the listeners again.
    if (IsCountedPickup(grip) && !_isShowingSocketHint)
        ShowAreaHint();
}

void TaskSocketable::OnUngrab(GripBase* grip, HandType /*handType*/)
{
    if (IsCountedPickup(grip) && _isShowingSocketHint)
        ShowObjectHint();
}

void TaskSocketable::ShowAreaHint()
{
    HintPoints = _socketHintPoints;
    _isShowingSocketHint = true;
    OnHintPointsUpdated.Invoke(*this);
}

void TaskSocketable::ShowObjectHint()
{
    HintPoints = _socketableHintPoints;
    _isShowingSocketHint = false;
    OnHintPointsUpdated.Invoke(*this);
}

void TaskSocketable::ShowCurrentList()
{
    // HintPoints is a copy, so a change to a working list becomes visible only once that list is
    // copied again. The display mode stays as it is.
    HintPoints = _isShowingSocketHint ? _socketHintPoints : _socketableHintPoints;
}

void TaskSocketable::RestoreHints(const Socketable& socketable, const SocketBase* socket)
{
    auto restore = [](const std::vector<HintPoint>& all, std::vector<HintPoint>& list, const Engine::Transform* point)
    {
        // A null point means there is no socket to restore, and a marker still in the working list
        // must not be added a second time.
        if (point == nullptr || TaskHintLists::Find(list, point) != nullptr)
            return;
        // A point that was not marked at the start has no entry in the full list and gets no
        // marker now.
        if (const HintPoint* hint = TaskHintLists::Find(all, point))
            list.push_back(*hint);
    };
    restore(_allSocketableHintPoints, _socketableHintPoints, &socketable.GetTransform());
    restore(_allSocketHintPoints, _socketHintPoints, socket != nullptr ? &socket->GetTransform() : nullptr);
}

void TaskSocketable::Count(bool forward)
{
    // Both limits are tested before the step: with SubTaskCount 2, a third attach leaves the count
    // at 2, and an undo at 0 leaves it at 0.
    if (forward && SubTaskCompletedCount < SubTaskCount)
        ActionSubTaskIncrement();
    else if (!forward && SubTaskCompletedCount > 0)
        ActionSubTaskDecrement();
}

void TaskSocketable::OnAttach(Socketable* socketable, bool /*forced*/)
{
    if (socketable == nullptr || !IsMatchingSocketableType(*socketable))
        return;
    if (_taskType == SocketableTaskType::Attach)
    {
        TaskHintLists::RemoveFirst(_socketableHintPoints, &socketable->GetTransform());
        // The event passes no socket, so it is read from the object's LastSocket. If that is
        // empty, only the object's marker goes.
        if (SocketBase* socket = socketable->LastSocket.Get())
            TaskHintLists::RemoveFirst(_socketHintPoints, &socket->GetTransform());
        ShowCurrentList();
        Count(true);
    }
    else
    {
        // Putting an object back undoes a detach. Sockets have no markers in this mode, hence the
        // null socket.
        RestoreHints(*socketable, nullptr);
        HintPoints = _socketableHintPoints;
        Count(false);
    }
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}

void TaskSocketable::OnDetach(Socketable* socketable)
{
    if (socketable == nullptr || !IsMatchingSocketableType(*socketable))
        return;
    if (_taskType == SocketableTaskType::Detach)
    {
        TaskHintLists::RemoveFirst(_socketableHintPoints, &socketable->GetTransform());
        HintPoints = _socketableHintPoints;
        Count(true);
    }
    else
    {
        // Taking an object out undoes an attach, so both it and the socket in LastSocket are
        // marked again, and the list matching the current display mode is refreshed.
        RestoreHints(*socketable, socketable->LastSocket.Get());
        ShowCurrentList();
        Count(false);
    }
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}
