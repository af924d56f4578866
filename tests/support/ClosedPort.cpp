/*
 * Holds a loopback TCP port on which connections are refused, because the socket is bound but
 * never listens; keeping it open reserves the port.
 */
#include "support/ClosedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace TestSupport
{

ClosedPort::ClosedPort()
{
    _socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The zeroed port makes bind pick a free one, which getsockname then reads back.
    if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        // A throwing constructor never reaches the destructor.
        if (_socket >= 0)
            ::close(_socket);
        throw std::runtime_error("ClosedPort: no loopback port could be bound");
    }
    _port = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort()
{
    ::close(_socket);
}

} // namespace TestSupport
