#pragma once
// The player's account as the game server reports it: the user (id, names, metadata as JSON
// text, the linked Google id) and the device ids that can log into it. Plain record.

#include <memory>
#include <string>
#include <vector>

namespace Platform
{

class GameServerAccount
{
public:
    struct User
    {
        std::string Id;
        std::string Username;
        std::string DisplayName;
        // A JSON object as text; "{}" for a new account.
        std::string Metadata;
        // Empty while no Google account is linked.
        std::string GoogleId;
    };
    struct Device
    {
        std::string Id;
    };

    // Absent only when the server sent none.
    std::shared_ptr<User> UserRecord;
    std::vector<Device> Devices;
};

} // namespace Platform
