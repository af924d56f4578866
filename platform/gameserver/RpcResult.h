#pragma once
// The game server's reply to an RPC: its id and the reply's payload text (JSON as the RPC wrote it).

#include <string>

namespace Platform
{

struct RpcResult
{
    std::string Id;
    std::string Payload;
};

} // namespace Platform
