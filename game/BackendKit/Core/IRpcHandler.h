#pragma once
// The kit's one way to call a server RPC by id: the request is written as JSON, sent with the
// authenticator's current session, restored and retried once after a failure, and the reply
// converted to the caller's type. Every failure comes back inside the result; only cancellation
// ends the task cancelled. Main thread.

#include "BackendKit/Core/JsonReply.h"
#include "BackendKit/Core/RpcPayload.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <any>
#include <functional>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core
{

class IRpcHandler
{
public:
    using Converter = std::function<std::any(const std::string&)>;

    virtual ~IRpcHandler() = default;

    template <typename T>
    Engine::Task<Utility::Responses::Response<T>> SendRequest(std::string endpoint, Engine::CancellationToken ct)
    {
        Engine::Task<Utility::Responses::Response<T>> sending = SendRequest<T>(std::move(endpoint), std::nullopt, ct);
        co_return co_await sending;
    }
    // payload: none sends the RPC without a body.
    virtual Engine::Task<Utility::Responses::Response<>>
    SendRequest(std::string endpoint, std::optional<RpcPayload> payload, Engine::CancellationToken ct) = 0;
    template <typename T>
    Engine::Task<Utility::Responses::Response<T>> SendRequest(std::string endpoint, std::optional<RpcPayload> payload,
                                                              Engine::CancellationToken ct)
    {
        Converter convert = [](const std::string& text) { return std::any(JsonReply<T>::Read(text)); };
        Engine::Task<Utility::Responses::Response<std::any>> sending =
            SendConvertedRequest(std::move(endpoint), std::move(payload), ct, std::move(convert));
        Utility::Responses::Response<std::any> converted = co_await sending;
        if (converted.Failed())
            co_return Utility::Responses::Response<T>(converted.Exception());
        co_return Utility::Responses::Response<T>(std::any_cast<T>(converted.Payload()));
    }

protected:
    // The typed send: the reply text converted by `convert` after the call succeeded.
    virtual Engine::Task<Utility::Responses::Response<std::any>> SendConvertedRequest(std::string endpoint,
                                                                                      std::optional<RpcPayload> payload,
                                                                                      Engine::CancellationToken ct,
                                                                                      Converter convert) = 0;
};

} // namespace Zandori::Omnira::Core
