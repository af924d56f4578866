#pragma once
// A call to the publisher's web API did not get an answer: refused before sending (a host or a
// location that is not https on the configured host), or a transport failure (name, connection,
// TLS, a body past its limit). Put into failed results by the web API clients. Any thread.

#include "engine/core/error/Exception.h"

namespace Zandori::Omnira::Core::WebApi
{

class WebApiRequestException : public Engine::Exception
{
public:
    explicit WebApiRequestException(const std::string& message, std::exception_ptr inner = nullptr)
        : Engine::Exception(message, std::move(inner))
    {
    }
};

} // namespace Zandori::Omnira::Core::WebApi
