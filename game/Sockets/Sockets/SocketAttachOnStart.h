#pragma once
// Puts a socketable into a socket when the scene starts (an actor's item, a key already in its lock), or later on
// request, and can keep the socketable's body glued to the socket's attach pose every physics step until the
// paw takes it. Built from scene data; the follow step runs on the tick service. Main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

class PersistentUpdateService;
class SocketBase;
class Socketable;

namespace Velmora::VR
{

class SocketAttachOnStart final : public Engine::Behaviour
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Remembers `socket` and force-attaches the socketable to it.
    void Attach(SocketBase& socket);
    // Releases everything the remembered socket holds, not only this socketable, and forgets the socket.
    void Unattach();
    // The physics step of the follow: glue while attached and untouched, else switch this component off.
    void UpdateSocketPos();

    SocketBase* GetSocket() const { return _socket.Get(); }

private:
    Engine::Ref<SocketBase> _socket;
    Engine::Ref<Socketable> _socketable;
    bool _followSocket = false;
    bool _highPriority = false;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
};

} // namespace Velmora::VR
