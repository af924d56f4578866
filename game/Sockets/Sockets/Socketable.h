#pragma once
// Something a socket can hold (a prop in a hand, a banner): remembers the socket that holds it, so a second
// socket taking it makes the first let go. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SocketBase;

class Socketable final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive&) override {}
    void OnDestroy() override;

    SocketBase* Socket() const { return _socket.Get(); }

private:
    friend class SocketBase;
    Engine::Ref<SocketBase> _socket;
};
