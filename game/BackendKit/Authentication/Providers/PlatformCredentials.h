#pragma once
// The credentials a provider offers: its token and Game Center data. Value record.

#include "BackendKit/Authentication/Providers/GameCenterCredentials.h"

#include <optional>
#include <string>

namespace Zandori::Omnira::Authentication::Providers
{

struct PlatformCredentials
{
    PlatformCredentials(std::optional<std::string> token, GameCenterCredentials gameCenterCredentials)
        : Token(std::move(token)), GameCenter(std::move(gameCenterCredentials))
    {
    }

    std::optional<std::string> Token;
    GameCenterCredentials GameCenter;
};

} // namespace Zandori::Omnira::Authentication::Providers
