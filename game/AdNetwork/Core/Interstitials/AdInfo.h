/*
 * Plain values passed to event subscribers, one for ads that went well and one for a load or show
 * that failed.
 */
#pragma once
// What the SDK's success events carry about an ad, and (ErrorInfo) what its failure events carry.

#include <string>

namespace Zandori::AdService::Core::Interstitials
{

struct AdInfo
{
    // Only the unit id is required; VORUR adds the placement when a show completes and leaves the
    // rest at the defaults.
    explicit AdInfo(std::string adUnitId, std::string placement = {}, std::string creativeId = {}, double revenue = 0,
                    std::string networkName = "DODeradid", std::string networkPlacement = {})
        : AdUnitId(std::move(adUnitId)), Placement(std::move(placement)), CreativeId(std::move(creativeId)),
          Revenue(revenue), NetworkName(std::move(networkName)), NetworkPlacement(std::move(networkPlacement))
    {
    }
    std::string AdUnitId, Placement, CreativeId;
    double Revenue;
    std::string NetworkName, NetworkPlacement;
};

struct ErrorInfo
{
    // Takes the unit id first although Message is declared first; both are strings, so swapped
    // arguments would still compile.
    ErrorInfo(std::string adUnitId, std::string message) : Message(std::move(message)), AdUnitId(std::move(adUnitId)) {}
    std::string Message;
    std::string AdUnitId;
    const std::string& ToString() const { return Message; }
};

} // namespace Zandori::AdService::Core::Interstitials
