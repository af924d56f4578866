#pragma once
// Counts socketables of the listed kinds put into (Attach) or taken out of (Detach) sockets of the listed kinds;
// the reverse movement takes one back. In Attach mode the markers follow the paw: on the objects while it holds
// none of them, on the free sockets while it holds one. Sockets and objects are those in the scene (inactive ones
// too) when the task initialises. The count stays within 0..SubTaskCount, so an object that sat in its socket
// before the task started cannot take it below 0. Scene component under its quest; main thread only.

#include "GeneralTools/ScriptableEnum/SocketType.h"
#include "GeneralTools/ScriptableEnum/SocketableType.h"
#include "GrabSystem/HandType.h"
#include "QuestSystem/QuestTask.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class GripBase;
class HandsGrabber;
class Pickup;
class SocketBase;
class Socketable;

enum class SocketableTaskType : int32_t
{
    Attach = 0,
    Detach = 1,
};

std::span<const std::pair<SocketableTaskType, const char*>> EnumNames(SocketableTaskType);

class TaskSocketable final : public QuestTask
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, HandsGrabber* handsGrabber);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void Init() override;
    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void OnAttach(Socketable* socketable, bool forced);
    void OnDetach(Socketable* socketable);
    bool IsMatchingSocketableType(const Socketable& socketable) const;
    void OnGrab(GripBase* grip, HandType handType);
    void OnUngrab(GripBase* grip, HandType handType);

    void ShowAreaHint();
    void ShowObjectHint();
    bool IsShowingSocketHint() const { return _isShowingSocketHint; }

private:
    bool IsCountedPickup(const GripBase* grip) const;
    void ShowCurrentList();
    // Gives back the markers of an object and of its socket after a counted movement was undone.
    void RestoreHints(const Socketable& socketable, const SocketBase* socket);
    void Count(bool forward);

    SocketableTaskType _taskType = SocketableTaskType::Attach;
    std::vector<Velmora::VR::SocketType> _socketTypes;
    std::vector<Velmora::VR::SocketableType> _socketableTypes;
    HandsGrabber* _handsGrabber = nullptr;

    std::vector<Engine::Ref<SocketBase>> _sockets;
    std::vector<Engine::Ref<Socketable>> _socketables;
    std::vector<Engine::Ref<Pickup>> _pickups;
    std::vector<HintPoint> _socketHintPoints;
    std::vector<HintPoint> _socketableHintPoints;
    std::vector<HintPoint> _allSocketHintPoints;
    std::vector<HintPoint> _allSocketableHintPoints;
    bool _isShowingSocketHint = false;

    std::vector<Engine::ScopedConnection> _connections;
};
