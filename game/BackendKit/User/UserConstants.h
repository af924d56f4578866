#pragma once
// RPC ids of the kit's user handler.

namespace Zandori::Omnira::User
{

struct UserConstants
{
    static constexpr const char* OMNIRA_KEY = "omnira_client";
    static constexpr const char* UPDATE_METADATA = "omnira_client_user_update_metadata_rpc";
};

} // namespace Zandori::Omnira::User
