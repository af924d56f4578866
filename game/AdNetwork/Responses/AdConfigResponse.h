#pragma once
// What a fetch of the ad to show returns: both models on success, the ad-network failure
// (Exception) otherwise; Failed tells which. Immutable value; any thread.

#include "AdNetwork/Models/AdConfig.h"
#include "AdNetwork/Models/AdEntity.h"

#include <exception>
#include <optional>

namespace Zandori::AdService::Responses
{

class AdConfigResponse
{
public:
    AdConfigResponse(Models::AdEntity adEntity, Models::AdConfig adConfig)
        : _adEntity(std::move(adEntity)), _adConfig(std::move(adConfig))
    {
    }
    explicit AdConfigResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::optional<Models::AdEntity>& AdEntity() const { return _adEntity; }
    const std::optional<Models::AdConfig>& AdConfig() const { return _adConfig; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::optional<Models::AdEntity> _adEntity;
    std::optional<Models::AdConfig> _adConfig;
    std::exception_ptr _exception;
};

} // namespace Zandori::AdService::Responses
