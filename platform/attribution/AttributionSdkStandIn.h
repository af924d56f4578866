#pragma once
// The attribution SDK as the publisher SDK uses it, on the desktop: it keeps its configuration and global
// parameters, answers the device id and the install's attribution from fields that tests set (an organic
// install by default), and records tracked events and revenue. One per runtime (Ensure). Main thread only.

#include "engine/runtime/Runtime.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{

struct AttributionRecord
{
    std::string TrackerToken, TrackerName, Network, Campaign, Adgroup, Creative, ClickLabel, CostType, CostCurrency;
    std::optional<double> CostAmount;
    // The social network's install referrer as JSON text; empty when there is none.
    std::string FbInstallReferrer;
};

struct AttributionConfig
{
    std::string AppToken;
    std::string Environment;
    bool CostDataInAttribution = false;
    bool SendInBackground = false;
    std::string ExternalDeviceId;
};

struct TrackedAttributionEvent
{
    std::string Token;
    std::map<std::string, std::string> PartnerParameters;
    // Revenue events only.
    std::optional<double> Revenue;
    std::string Currency;
    std::string TransactionId;
};

// An ad impression's revenue as the ad layer reports it.
struct AttributionAdRevenue
{
    std::string Source;
    double Revenue = 0.0;
    std::string Currency;
    std::string AdRevenueNetwork;
    std::string AdRevenuePlacement;
    std::optional<int32_t> AdImpressionsCount;
};

class AttributionSdkStandIn : public Engine::IRuntimeSubsystem
{
public:
    static AttributionSdkStandIn& Ensure(Engine::Runtime& runtime);

    void AddGlobalCallbackParameter(const std::string& key, const std::string& value);
    void Start(const AttributionConfig& config);
    bool IsStarted() const { return _started; }
    const AttributionConfig& Config() const { return _config; }
    const std::map<std::string, std::string>& GlobalCallbackParameters() const { return _globalParameters; }

    // Empty before Start.
    std::string GetAdid() const { return _started ? DeviceId : std::string(); }
    // None before Start or when the SDK has none.
    std::optional<AttributionRecord> GetAttribution() const;

    void TrackEvent(TrackedAttributionEvent event);
    const std::vector<TrackedAttributionEvent>& TrackedEvents() const { return _tracked; }
    void TrackAdRevenue(AttributionAdRevenue revenue) { _adRevenues.push_back(std::move(revenue)); }
    const std::vector<AttributionAdRevenue>& TrackedAdRevenues() const { return _adRevenues; }

    // What the SDK answers; tests change them.
    std::string DeviceId = "desktop-attribution-adid";
    std::optional<AttributionRecord> Attribution = OrganicInstall();

    static AttributionRecord OrganicInstall()
    {
        AttributionRecord record;
        record.TrackerToken = "organic";
        record.TrackerName = "Organic";
        record.Network = "Organic";
        return record;
    }

private:
    bool _started = false;
    AttributionConfig _config;
    std::map<std::string, std::string> _globalParameters;
    std::vector<TrackedAttributionEvent> _tracked;
    std::vector<AttributionAdRevenue> _adRevenues;
};

} // namespace Platform
