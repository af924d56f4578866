#pragma once
// Shows the player where a held object fits: while the paw holds a socketable of a kind the socket takes and the
// socket is empty, the socket's outline object is on; while a socketable hovers over the socket, its fill object
// is on. Listens to the socket's events and to the paw's grab and release. Beside the socket in the scene; main
// thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <optional>
#include <vector>

class GripBase;
class HandsGrabber;
class SocketBase;
class Socketable;

class SocketPreview final : public Engine::Behaviour
{
public:
    void Construct(HandsGrabber* handsGrabber) { _handsGrabber = handsGrabber; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetVisibility(bool value, Socketable* socketable);
    void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active);
    void ResetDelayedGrab();
    Engine::Routine OnDelayedGrab(Engine::Ref<Socketable> socketable);
    void ProcessVisibility(GripBase* grip, bool isGrab);
    bool HeldByEveryFlaggedPaw(const Socketable& socketable) const;

    Engine::Ref<SocketBase> _socket;
    Engine::Ref<Engine::GameObject> _outline;
    Engine::Ref<Engine::GameObject> _fill;
    bool _disableOnLeftHandGrab = false;
    bool _disableOnRightHandGrab = false;

    std::vector<Engine::Ref<Socketable>> _socketables;
    std::optional<Engine::RoutineHandle> _delayedGrab;
    HandsGrabber* _handsGrabber = nullptr;
    std::vector<Engine::ScopedConnection> _connections;
};
