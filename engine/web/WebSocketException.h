#pragma once
// A WebSocket connection failed: a refused URL, the host lookup, the connect, TLS (an untrusted
// peer or a certificate for another name), the handshake, a time-out, or the connection ending
// before a send was written. Any thread.

#include "engine/core/error/Exception.h"

namespace Engine
{

class WebSocketException : public Exception
{
public:
    explicit WebSocketException(const std::string& message) : Exception(message) {}
};

} // namespace Engine
