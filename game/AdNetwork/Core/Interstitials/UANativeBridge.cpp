/*
 * Launches the ad activity for one show and routes its result back. Both public show calls go
 * through LaunchAdActivity, which makes a callback proxy, checks that the activity class exists,
 * sets the proxy as the activity's callback, lets the caller fill the extras and starts the
 * intent. If the class is missing or a step throws, the result callback gets false before the call
 * returns.
 */
#include "AdNetwork/Core/Interstitials/UANativeBridge.h"

#include "AdNetwork/Core/Interstitials/AdCallbackProxy.h"
#include "engine/core/Log.h"
#include "platform/android/AdActivityStandIn.h"

namespace Zandori::AdService::Core::Interstitials
{

namespace
{

constexpr const char* ActivityClass = "com.ua.toolkit.AdActivity";

// Holds a strong reference to the proxy of the latest launch, so it lives on after
// LaunchAdActivity returns. It is emptied when a result arrives or the launch fails.
std::shared_ptr<AdCallbackProxy>& CurrentProxy()
{
    static std::shared_ptr<AdCallbackProxy> proxy;
    return proxy;
}

// Turns an unset measure into -1, so the extra is still present and still an integer: unset gives
// -1, a set 0 stays 0.
int32_t OrMinusOne(const std::optional<int32_t>& value)
{
    return value.value_or(-1);
}

} // namespace

bool UANativeBridge::HasCurrentProxy()
{
    return CurrentProxy() != nullptr;
}

// Writes every key on each call, whatever the request leaves out. A missing look record is
// replaced by a default one, which gives empty strings, false switches and -1 for measures.
void UANativeBridge::PutSharedAdExtras(Platform::AndroidIntent& intent, const ShowAdRequest& r)
{
    auto& x = intent.Extras;
    x["CLICK_URL"] = r.ClickUrl;
    x["IS_REWARDED"] = r.IsRewarded;
    x["IS_FLOW_B"] = r.IsFlowB;
    x["BUNDLE_ID"] = r.BundleId;
    x["ORIENTATION"] = r.Orientation;
    x["CLOSE_BUTTON_DELAY"] = r.CloseButtonDelay;
    x["POPUP_PEEK_DELAY"] = r.PopupPeekDelay;
    x["SKIP_BUTTON_DELAY"] = r.SkipButtonDelay;
    x["PULSE_START_DELAY"] = r.PulseStartDelay;
    const AdRequestGetButton button = r.GetButton ? *r.GetButton : AdRequestGetButton{};
    x["GET_BUTTON_TEXT"] = button.Text;
    x["GET_BUTTON_COLOR"] = button.ButtonColor;
    x["GET_BUTTON_WIDTH_DP"] = OrMinusOne(button.WidthDp);
    x["GET_BUTTON_HEIGHT_DP"] = OrMinusOne(button.HeightDp);
    x["GET_BUTTON_TEXT_SIZE_SP"] = OrMinusOne(button.TextSizeSp);
    x["GET_BUTTON_CORNER_DP"] = OrMinusOne(button.CornerRadiusDp);
    x["GET_BUTTON_TEXT_COLOR"] = button.TextColor;
    const AdRequestPopupCard card = r.PopupCard ? *r.PopupCard : AdRequestPopupCard{};
    x["CARD_BG_COLOR"] = card.BackgroundColor;
    x["CARD_CORNER_DP"] = OrMinusOne(card.CornerRadiusDp);
    const AdRequestControls controls = r.Controls ? *r.Controls : AdRequestControls{};
    x["DISABLE_MUTE_BUTTON"] = controls.DisableMuteButton;
    x["DISABLE_SKIP_BUTTON"] = controls.DisableSkipButton;
    x["DISABLE_PULSE"] = controls.DisablePulse;
    x["DISABLE_POPUP_BACKGROUND"] = controls.DisablePopupBackground;
    x["DISABLE_REWARD_COUNTDOWN"] = controls.DisableRewardCountdown;
    const AdRequestRewardTexts texts = r.RewardTexts ? *r.RewardTexts : AdRequestRewardTexts{};
    x["REWARD_COUNTDOWN_TEXT"] = texts.RewardCountdownText;
    x["REWARD_EARNED_TEXT"] = texts.RewardEarnedText;
    // This size is a plain integer with default 0, not an optional, so absence has to be tested on
    // the record itself: no texts give -1, texts with the size left alone give 0.
    x["REWARD_TEXT_SIZE_SP"] = r.RewardTexts ? texts.RewardTextSizeSp : int32_t{-1};
    x["REWARD_TEXT_COLOR"] = texts.RewardTextColor;
    x["OPEN_STORE_BUTTON_TEXT"] = texts.OpenStoreButtonText;
}

bool UANativeBridge::ShowAd(Platform::AndroidBridge& bridge, const ShowAdRequest& request, ResultCallback onResult,
                            ShowHandlers handlers)
{
    return LaunchAdActivity(bridge, std::move(onResult), std::move(handlers),
                            [&](Platform::AndroidIntent& intent)
                            {
                                intent.Extras["VIDEO_PATH"] = request.MediaPath;
                                PutSharedAdExtras(intent, request);
                            });
}

bool UANativeBridge::ShowPlayableAd(Platform::AndroidBridge& bridge, const ShowAdRequest& request,
                                    ResultCallback onResult, ShowHandlers handlers)
{
    return LaunchAdActivity(bridge, std::move(onResult), std::move(handlers),
                            [&](Platform::AndroidIntent& intent)
                            {
                                // The one extra that sets a playable apart; its HTML file travels
                                // under the same VIDEO_PATH key as a video.
                                intent.Extras["IS_PLAYABLE"] = true;
                                intent.Extras["VIDEO_PATH"] = request.MediaPath;
                                PutSharedAdExtras(intent, request);
                            });
}

bool UANativeBridge::LaunchAdActivity(Platform::AndroidBridge& bridge, ResultCallback onResult, ShowHandlers handlers,
                                      const std::function<void(Platform::AndroidIntent&)>& fillExtras)
{
    try
    {
        // onResult is copied into the lambda and not moved, because the failure branches below
        // still call it.
        auto proxy = std::make_shared<AdCallbackProxy>(
            [onResult](bool success)
            {
                // Released before the result is passed on, since onResult may start another show
                // whose new proxy must not be dropped. The running lambda is a copy held by the
                // queued closure, so releasing the proxy does not destroy it.
                CurrentProxy().reset();
                if (onResult)
                    onResult(success);
            },
            std::move(handlers));
        CurrentProxy() = proxy;
        // Without the class nothing is started and the proxy is never handed to the activity, so
        // the result has to be given here.
        if (!bridge.HasClass(ActivityClass))
        {
            Engine::Log::Error("[UANativeBridge] Failed to get AdActivity class!");
            CurrentProxy().reset();
            if (onResult)
                onResult(false);
            return false;
        }
        // Set before the activity starts, so that its first report already finds this show's
        // proxy.
        Platform::AdActivityStandIn::SetCallback(proxy);
        Platform::AndroidIntent intent;
        intent.ClassName = ActivityClass;
        fillExtras(intent);
        bridge.StartActivity(intent);
        return true;
    }
    catch (const std::exception& error)
    {
        // Reached when making the proxy, filling the extras or starting the activity throws; the
        // exception goes no further and becomes a false result.
        Engine::Log::Error("[UANativeBridge] Error: {}\n", error.what());
        CurrentProxy().reset();
        if (onResult)
            onResult(false);
        return false;
    }
}

} // namespace Zandori::AdService::Core::Interstitials
