#pragma once
// The ad activity's callback for one show: each report, made on the activity's thread, only
// captures its argument and posts the matching handler to the main-thread queue.

#include "AdNetwork/Core/Interstitials/UANativeBridge.h"
#include "platform/android/AdActivityCallback.h"

namespace Zandori::AdService::Core::Interstitials
{

class AdCallbackProxy : public Platform::AdActivityCallback
{
public:
    AdCallbackProxy(UANativeBridge::ResultCallback onResult, UANativeBridge::ShowHandlers handlers)
        : _onResult(std::move(onResult)), _handlers(std::move(handlers))
    {
    }

    void onAdStarted() override;
    void onAdClicked() override;
    void onAdFinished(bool success) override;
    void onAdFailed(const std::string& error) override;
    void onAdFeedback(const std::string& preference) override;

private:
    UANativeBridge::ResultCallback _onResult;
    UANativeBridge::ShowHandlers _handlers;
};

} // namespace Zandori::AdService::Core::Interstitials
