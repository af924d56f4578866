#pragma once
// Identity-verification data of a Game Center sign-in, offered by a provider's credentials;
// nothing in the kit reads it. Every field absent by default. Value record.

#include <optional>
#include <string>

namespace Zandori::Omnira::Authentication::Providers
{

struct GameCenterCredentials
{
    std::optional<std::string> BundleId;
    std::optional<std::string> DisplayName;
    std::optional<std::string> PlayerId;
    std::optional<std::string> PublicKeyUrl;
    std::optional<std::string> Salt;
    std::optional<std::string> Signature;
    std::optional<std::string> Timestamp;
};

} // namespace Zandori::Omnira::Authentication::Providers
