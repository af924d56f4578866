#pragma once
// The settings file an earlier version of the SDK wrote ("BrisvaneSettings.json" in the data folder), read
// once to adopt that installation's state; never written. Main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"

#include <string>

class BrisvaneSavedSettings
{
public:
    std::string deviceId, source, campaign, creative, tracker, externalDeviceId, sourceAppId;
    float offlineTime = 0.0f;
    int32_t level = 0;
    int32_t stage = 0;
    bool trackingPopupShown = false;
    bool registeredSKAD = false;
    bool noads = false;

    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("deviceId", deviceId);
        reader.Field("source", source);
        reader.Field("campaign", campaign);
        reader.Field("creative", creative);
        reader.Field("tracker", tracker);
        reader.Field("externalDeviceId", externalDeviceId);
        reader.Field("sourceAppId", sourceAppId);
        reader.Field("offlineTime", offlineTime);
        reader.Field("level", level);
        reader.Field("stage", stage);
        reader.Field("trackingPopupShown", trackingPopupShown);
        reader.Field("registeredSKAD", registeredSKAD);
        reader.Field("noads", noads);
    }
};
