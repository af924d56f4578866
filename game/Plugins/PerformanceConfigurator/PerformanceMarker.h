#pragma once
// A game situation in which rendering restrictions apply, and which restrictions it asks for on which
// device power levels. Owned by its configurator, which it reads; main thread only.

#include "Plugins/PerformanceConfigurator/PerformanceFlags.h"

#include <vector>

namespace VLM::PerformanceConfigurator
{

class RuntimePerformanceConfigurator;

class PerformanceMarker
{
public:
    PerformanceMarker(const RuntimePerformanceConfigurator& configurator, std::vector<RestrictionPair> restrictionPairs)
        : _configurator(configurator), _restrictionPairs(std::move(restrictionPairs))
    {
    }
    virtual ~PerformanceMarker() = default;

    virtual bool IsSuitable() const = 0;
    // The union of the restrictions of every pair matching `currentDeviceLevel`; Nothing without pairs.
    GameRestrictions MatchRestrictions(DevicePowerLevel currentDeviceLevel) const;
    const std::vector<RestrictionPair>& RestrictionPairs() const { return _restrictionPairs; }

protected:
    const RuntimePerformanceConfigurator& _configurator;
    std::vector<RestrictionPair> _restrictionPairs;
};

// Applies while the main camera is higher than the configurator's maxHeight (strictly).
class HeightPerformanceMarker final : public PerformanceMarker
{
public:
    using PerformanceMarker::PerformanceMarker;
    bool IsSuitable() const override;
};

// Applies while the wanted level is below 4 stars.
class WantedPerformanceMarker final : public PerformanceMarker
{
public:
    static constexpr int WantedLevelLimit = 4;
    using PerformanceMarker::PerformanceMarker;
    bool IsSuitable() const override;
};

} // namespace VLM::PerformanceConfigurator
