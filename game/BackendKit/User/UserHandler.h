#pragma once
// User metadata over the session handler's cached account and the RPC handler: reading parses
// the cached account's metadata; writing merges the request into it (the override, or the old
// one, or false; a non-empty last_session replaces the old one whole) and sends the whole object.
// The cached account is not refreshed after a send. Main thread.

#include "BackendKit/User/IUserHandler.h"

#include <memory>

namespace Zandori::Omnira::Core
{
class IRpcHandler;
class ISessionHandler;
} // namespace Zandori::Omnira::Core
namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::User
{

class UserHandler final : public IUserHandler, public std::enable_shared_from_this<UserHandler>
{
public:
    UserHandler(std::shared_ptr<Logger::ILogger> logger, std::shared_ptr<Core::IRpcHandler> rpcHandler,
                std::shared_ptr<Core::ISessionHandler> sessionHandler);

    Utility::Responses::Response<Payloads::UserMetadata> GetMetadata() override;
    Engine::Task<Utility::Responses::Response<>> UpdateMetadataAsync(Payloads::UserMetadata request) override;
    Engine::Task<Utility::Responses::Response<>> UpdateSessionVariablesAsync() override;

private:
    void LogFailure(const char* operation, const std::exception_ptr& error);

    std::shared_ptr<Logger::ILogger> _logger;
    std::shared_ptr<Core::ISessionHandler> _sessionHandler;
    std::shared_ptr<Core::IRpcHandler> _rpcHandler;
};

} // namespace Zandori::Omnira::User
