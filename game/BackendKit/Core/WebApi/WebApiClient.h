#pragma once
// The base of the kit's web API clients (surveys, help requests, snapshots): built from the
// kit's authenticator and the web API's host and key, with a WebApiTransport of its own, and the
// call every such client makes: the session test (nothing is sent without one), one request,
// the reply's text and its reading, every failure on the way a failed result with the web API's
// texts naming the client and the operation. One attempt, no retry; writes no log lines. A
// client keeps only its paths, payloads and rules. Main thread.

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/WebApi/WebApiTransport.h"
#include "BackendKit/Utility/Responses/Response.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Zandori::Omnira::Core::WebApi
{

class WebApiClient : public std::enable_shared_from_this<WebApiClient>
{
public:
    virtual ~WebApiClient() = default;

protected:
    // `classId` names the client in failure texts and must outlive it (a literal). Throws
    // Engine::ArgumentNullException for a missing authenticator.
    WebApiClient(const char* classId, std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                 std::string host, const std::string& apiKey, Engine::Runtime& runtime);

    // After the session test, `send(transport)` starts the request; the reply's text (ReadText)
    // goes to `parse`, which gives either the T or a whole result. What `send` and `parse` need
    // they hold by value or in the client.
    template <typename T, typename Send, typename Parse>
    Engine::Task<Utility::Responses::Response<T>> Call(const char* method, Send send, Parse parse)
    {
        using Result = Utility::Responses::Response<T>;
        auto keepAlive = weak_from_this().lock(); // lives until the call ends
        std::exception_ptr failure;
        try
        {
            _authenticator->GetSession();
            Engine::Task<Engine::HttpResponse> sending = send(_transport);
            Engine::HttpResponse reply = co_await sending;
            Utility::Responses::Response<std::string> text = ReadText(reply, method);
            if (text.Failed())
                co_return Result(text.Exception());
            if constexpr (std::is_same_v<std::invoke_result_t<Parse&, const std::string&>, Result>)
                co_return parse(text.Payload());
            else
                co_return Result(parse(text.Payload()));
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        co_return Result(WebApiTransport::Failure(failure, _classId, method));
    }

    // A link call: the facts of `request.Payload()` posted as JSON to `path`, and the link that
    // LinkReply::FromText reads from the reply, a missing or empty link being a failure.
    template <typename LinkReply, typename Request>
    Engine::Task<Utility::Responses::Response<std::string>> PostForLink(const char* method, const char* path,
                                                                        Request request, Engine::CancellationToken ct)
    {
        auto post = [path, request = std::move(request), ct](WebApiTransport& transport)
        { return transport.SendWithKey(Engine::HttpRequest::PostJson(path, request.Payload().ToJsonText()), ct); };
        auto link = [this, method](const std::string& text) { return Link(LinkReply::FromText(text).Url, method); };
        return Call<std::string>(method, std::move(post), std::move(link));
    }

    // The reply's text, or the failure of a reply without one: by default the web API's reading
    // (WebApiTransport::GetHttpResponseContent); a client whose API answers otherwise overrides it.
    virtual Utility::Responses::Response<std::string> ReadText(const Engine::HttpResponse& reply,
                                                               const char* method) const;

private:
    Utility::Responses::Response<std::string> Link(std::optional<std::string> url, const char* method) const;

    const char* _classId;
    WebApiTransport _transport;
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
};

} // namespace Zandori::Omnira::Core::WebApi
