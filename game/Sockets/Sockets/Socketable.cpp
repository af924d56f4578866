#include "Sockets/Sockets/Socketable.h"

#include "Sockets/Sockets/SocketBase.h"

BIRDTOWN_REGISTER_COMPONENT(Socketable)

void Socketable::OnDestroy()
{
    if (SocketBase* socket = _socket.Get())
        socket->Forget(*this);
}
