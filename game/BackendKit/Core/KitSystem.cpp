/*
 * Takes the logger from the kit root at construction and marks the start and end of a system's
 * life with one log line each. The root pointer itself is not kept.
 */
#include "BackendKit/Core/KitSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core
{

KitSystem::KitSystem(IOmniraSDK* sdk, std::string systemId) : _systemId(std::move(systemId))
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _logger = sdk->Logger();
}

void KitSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void KitSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

} // namespace Zandori::Omnira::Core
