#pragma once
// Starts the publisher's ad activity for one show: an explicit intent whose extras carry the
// cached creative and every presentation setting, and a callback proxy in the activity's static
// field. The result callback gets the activity's finished flag later on the main thread, or false
// at once when the activity cannot be started. Static; main thread.

#include "AdNetwork/Core/Interstitials/ShowAdRequest.h"
#include "platform/android/AdActivityCallback.h"
#include "platform/android/AndroidBridge.h"

#include <functional>
#include <memory>

namespace Zandori::AdService::Core::Interstitials
{

class UANativeBridge
{
public:
    using ResultCallback = std::function<void(bool)>;
    // The handlers the proxy posts the activity's other reports to.
    struct ShowHandlers
    {
        std::function<void()> Started, Clicked;
        std::function<void(const std::string&)> Failed, Feedback;
    };

    // Both answer whether the activity was started.
    static bool ShowAd(Platform::AndroidBridge& bridge, const ShowAdRequest& request, ResultCallback onResult,
                       ShowHandlers handlers);
    static bool ShowPlayableAd(Platform::AndroidBridge& bridge, const ShowAdRequest& request, ResultCallback onResult,
                               ShowHandlers handlers);
    static void PutSharedAdExtras(Platform::AndroidIntent& intent, const ShowAdRequest& request);
    static bool HasCurrentProxy();

private:
    static bool LaunchAdActivity(Platform::AndroidBridge& bridge, ResultCallback onResult, ShowHandlers handlers,
                                 const std::function<void(Platform::AndroidIntent&)>& fillExtras);
};

} // namespace Zandori::AdService::Core::Interstitials
