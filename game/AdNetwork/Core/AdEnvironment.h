#pragma once
// Which of the ad network's addresses the client talks to.

namespace Zandori::AdService::Core
{

enum class AdEnvironment
{
    Production = 0,
    Development = 1,
};

} // namespace Zandori::AdService::Core
