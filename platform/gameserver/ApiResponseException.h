#pragma once
// The game server answered a call with an error: the HTTP status, the server's error code and
// its message. Any thread.

#include "engine/core/error/Exception.h"

#include <string>

namespace Platform
{

class ApiResponseException : public Engine::Exception
{
public:
    ApiResponseException(int statusCode, std::string message, int grpcStatusCode = -1)
        : Engine::Exception(std::move(message)), _statusCode(statusCode), _grpcStatusCode(grpcStatusCode)
    {
    }

    int StatusCode() const { return _statusCode; }
    int GrpcStatusCode() const { return _grpcStatusCode; }

private:
    int _statusCode;
    int _grpcStatusCode;
};

} // namespace Platform
