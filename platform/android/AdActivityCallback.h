#pragma once
// The ad activity's callback interface ("com.ua.toolkit.AdCallback"): the activity calls it from
// a thread of its own while an ad is on screen. Set into the activity's static `callback` field
// (AdActivityStandIn::SetCallback) before the activity is started.

#include <string>

namespace Platform
{

class AdActivityCallback
{
public:
    virtual ~AdActivityCallback() = default;
    virtual void onAdStarted() = 0;
    virtual void onAdClicked() = 0;
    virtual void onAdFinished(bool success) = 0;
    virtual void onAdFailed(const std::string& error) = 0;
    virtual void onAdFeedback(const std::string& preference) = 0;
};

} // namespace Platform
