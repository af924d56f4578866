#pragma once
// Read and write access to the player's user metadata on the game server. Main thread.

#include "BackendKit/User/Payloads/UserMetadata.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::User
{

class IUserHandler
{
public:
    virtual ~IUserHandler() = default;
    virtual Utility::Responses::Response<Payloads::UserMetadata> GetMetadata() = 0;
    virtual Engine::Task<Utility::Responses::Response<>> UpdateMetadataAsync(Payloads::UserMetadata request) = 0;
    virtual Engine::Task<Utility::Responses::Response<>> UpdateSessionVariablesAsync() = 0;
};

} // namespace Zandori::Omnira::User
