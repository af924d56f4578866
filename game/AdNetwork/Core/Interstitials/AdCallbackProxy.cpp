/*
 * Moves the ad activity's reports to the main thread: each override copies the matching handler
 * and its argument into a closure and queues it, and the closure calls the handler if one was set.
 */
#include "AdNetwork/Core/Interstitials/AdCallbackProxy.h"

#include "AdNetwork/Core/MainThreadDispatcher.h"

namespace Zandori::AdService::Core::Interstitials
{

void AdCallbackProxy::onAdStarted()
{
    // The closure holds a copy of the handler and not this object, so it can still run after the
    // proxy has been released.
    MainThreadDispatcher::RunOnMainThread(
        [started = _handlers.Started]
        {
            if (started)
                started();
        });
}

void AdCallbackProxy::onAdClicked()
{
    MainThreadDispatcher::RunOnMainThread(
        [clicked = _handlers.Clicked]
        {
            if (clicked)
                clicked();
        });
}

void AdCallbackProxy::onAdFinished(bool success)
{
    MainThreadDispatcher::RunOnMainThread(
        [onResult = _onResult, success]
        {
            if (onResult)
                onResult(success);
        });
}

void AdCallbackProxy::onAdFailed(const std::string& error)
{
    // The text is copied too, because the reference may not outlive this call.
    MainThreadDispatcher::RunOnMainThread(
        [failed = _handlers.Failed, error]
        {
            if (failed)
                failed(error);
        });
}

void AdCallbackProxy::onAdFeedback(const std::string& preference)
{
    MainThreadDispatcher::RunOnMainThread(
        [feedback = _handlers.Feedback, preference]
        {
            if (feedback)
                feedback(preference);
        });
}

} // namespace Zandori::AdService::Core::Interstitials
