#pragma once
// The general holding socket: brings the pickup in with its animated move-in, can freeze it at the attach pose
// and keep it there on a moving socket every frame, and can make the socketable's colliders triggers, move
// them to another layer and keep them from colliding with the socket's own colliders. Built from scene data;
// ticks through the tick service while enabled. Main thread only.

#include "Sockets/Sockets/SocketBase.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Collider;
}

class HandsGrabber;

class Socket final : public SocketBase
{
public:
    void Construct(HandsGrabber* handsGrabber, PersistentUpdateService* persistentUpdateService,
                   OverlapSphereFactory* overlapSphereFactory);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void Tick(float delta) override;
    void LateTick(float delta);

    using SocketBase::Attach;
    using SocketBase::Unattach;

protected:
    void Unhover(Socketable& socketable) override;
    void Attach(Socketable& socketable, bool force) override;
    void Unattach(Socketable& socketable, bool force) override;

private:
    // Keeps frozen socketables on the attach pose of a socket that moves.
    void UpdateTransforms();

    bool _freezeOnAttach = true;
    bool _inLateUpdate = false;
    bool _ignoreCollidersOnAttach = false;
    std::vector<Engine::Ref<Engine::Collider>> _socketColliders;
    HandsGrabber* _handsGrabber = nullptr;
};
