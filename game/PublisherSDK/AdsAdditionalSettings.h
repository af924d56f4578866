#pragma once
// The country and campaign tiers of "ad_config" ("additional_time_settings"); first match wins.
// A value record of the remote configuration; main thread only.

#include "PublisherSDK/CampaignTier.h"
#include "PublisherSDK/CountryTier.h"

#include <optional>
#include <vector>

class AdsAdditionalSettings
{
public:
    std::optional<std::vector<CountryTier>> countries;
    std::optional<std::vector<CampaignTier>> campaigns;

    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("countries", countries);
        reader.Field("campaigns", campaigns);
    }
};
