#pragma once
// The base of the kit's game-server API clients: built from the game-server client, the kit's
// authenticator and logger, with an RPC handler of its own over them (one session restore and
// resend after a failure); an RPC by id through that handler and a call straight through the
// game-server client, each with the session test first and KitRpcCall's failure texts naming
// the client. A client keeps only its RPC ids, payloads and rules. Logs nothing itself. Main
// thread.

#include "BackendKit/Core/KitRpcCall.h"

#include <memory>
#include <string>

namespace Platform
{
class IGameServerClient;
}
namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::Core
{

class GameServerApiClient : public std::enable_shared_from_this<GameServerApiClient>
{
public:
    virtual ~GameServerApiClient() = default;

protected:
    using SessionPtr = AuthenticationSystem::IAuthenticator::SessionPtr;

    // `classId` names the client in failure texts and must outlive it (a literal). Throws
    // Engine::ArgumentNullException naming the first missing argument.
    GameServerApiClient(const char* classId, std::shared_ptr<Platform::IGameServerClient> client,
                        std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                        std::shared_ptr<Logger::ILogger> logger);

    // RPC `rpcId` with `payload`, the reply read as Reply (void reads nothing); a failed call gets
    // `failureFormat`. `method` and `failureFormat` must be literals.
    template <typename Reply = void>
    Engine::Task<Utility::Responses::Response<Reply>> Rpc(const char* method, const char* failureFormat,
                                                          std::string rpcId, RpcPayload payload,
                                                          Engine::CancellationToken ct) const
    {
        return KitRpcCall::Send<Reply>({_classId, method, failureFormat}, _authenticator, _rpcHandler, std::move(rpcId),
                                       std::move(payload), ct);
    }

    // `call(session)` straight through the game-server client (see KitRpcCall::Direct); a refusal
    // gets `refusedFormat`. `call` should hold what it needs by value: the client may be gone
    // before the answer.
    template <typename Result, typename Call>
    Engine::Task<Result> Direct(const char* method, const char* refusedFormat, Call call) const
    {
        return KitRpcCall::Direct<Result>({_classId, method, refusedFormat}, _authenticator, std::move(call));
    }

    const std::shared_ptr<Platform::IGameServerClient>& Client() const { return _client; }

private:
    const char* _classId;
    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    std::shared_ptr<IRpcHandler> _rpcHandler;
};

} // namespace Zandori::Omnira::Core
