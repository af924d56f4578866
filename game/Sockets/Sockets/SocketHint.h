#pragma once
// Shows a hint object authored in the scene (an arrow, a glow) while the paw holds a given pickup, until anything
// is attached to a given socket; after that it is never shown again, and the pickup can be made ungrabbable.
// Built from scene data; main thread, in the pickup's and socket's events.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GripBase;
class Pickup;
class SocketBase;
class Socketable;

class SocketHint final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    bool CanShow = true;

private:
    void OnGrab(GripBase* grip, bool isRight);
    void OnUngrab(GripBase* grip, bool isRight);
    void OnAttached(Socketable* socketable, bool forced);
    void SetHint(bool shown);

    Engine::Ref<Pickup> _pickup;
    Engine::Ref<SocketBase> _socket;
    Engine::Ref<Engine::GameObject> _hintObject;
    bool _makePickupUngrabbableAfterAttach = false;
    Engine::ScopedConnection _grab;
    Engine::ScopedConnection _ungrab;
    Engine::ScopedConnection _attached;
};
