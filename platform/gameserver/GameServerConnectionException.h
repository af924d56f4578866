#pragma once
// A call to the game server got no answer: the server could not be reached, or it took longer
// than the client's time-out. Any thread.

#include "engine/core/error/Exception.h"

namespace Platform
{

class GameServerConnectionException : public Engine::Exception
{
public:
    explicit GameServerConnectionException(const std::string& message, std::exception_ptr inner = nullptr)
        : Engine::Exception(message, std::move(inner))
    {
    }
};

} // namespace Platform
