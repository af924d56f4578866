/*
 * Turns a parsed payload into an AdEntity and an AdConfig. MapAdConfig first makes sure the
 * optional parts are present, then lets one helper per group copy the fields, and finally builds
 * the two models from the results. The helpers keep no state and catch nothing, so whatever goes
 * wrong in them reaches the single handler in MapAdConfig, which rethrows it with its cause
 * attached.
 */
#include "AdNetwork/Models/AdEntityMapper.h"

#include "AdNetwork/AdSystemException.h"
#include "AdNetwork/AdText.h"

namespace Zandori::AdService::Models
{

using namespace InterstitialModels;

std::pair<AdEntity, AdConfig> AdEntityMapper::MapAdConfig(const Payloads::AdConfigPayload& payload)
{
    try
    {
        // Evaluated left to right, so popup and native are looked at only once template_ is known
        // to hold a value. The dereferences further down rely on this test. The exception thrown
        // here is caught by the handler below and wrapped like any other failure.
        if (!payload.template_ || !payload.template_->popup || !payload.template_->native)
            throw AdSystemException("[AdEntityMapper] Server response is not in the expected format.");
        AdVisuals visuals = MapToAdVisuals(payload.template_->popup->visuals);
        InterstitialConfig interstitial = MapToInterstitialAdConfig(*payload.template_->native, payload.ios_store_id);
        Models::Bundles bundles = MapToBundles(payload.bundles);
        AdConfig config = MapToAdConfig(payload, std::move(visuals), std::move(interstitial), std::move(bundles));
        // An absent "asset" member reaches this point as an empty text, which the AdEntity
        // constructor refuses. The config built just before is then discarded, and the caller gets
        // both models or neither.
        AdEntity entity(payload.promo_url, payload.android_redirect_url, payload.ios_redirect_url, payload.media_type,
                        payload.asset, payload.orig_asset_id);
        return {std::move(entity), std::move(config)};
    }
    catch (...)
    {
        // Must be taken while the handler is active. It keeps the original exception, whatever its
        // type, so the new one can carry it along.
        auto cause = std::current_exception();
        throw AdSystemException("[AdEntityMapper] Failed to map AdConfigPayload: " + AdText::Embedded(cause), cause);
    }
}

AdConfig AdEntityMapper::MapToAdConfig(const Payloads::AdConfigPayload& payload, AdVisuals visuals,
                                       InterstitialConfig interstitial, Models::Bundles bundles)
{
    // Precondition: template_ and its popup hold values. MapAdConfig has checked that, but a
    // direct caller must do so itself, since dereferencing an empty optional is undefined
    // behaviour.
    const Payloads::PopupConfigPayload& popup = *payload.template_->popup;
    // The arguments go by position. The first two are both bool, and placement, orientation and
    // name are all texts, so the compiler would not notice a swap.
    return AdConfig(popup.enabled, popup.disable_if_no_ads_purchased, popup.show_close_button_after_time_in_sec,
                    popup.allow_close_outside_screen, popup.max_impressions_per_session, payload.template_->placement,
                    payload.orientation, payload.template_->name, std::move(visuals), std::move(interstitial),
                    std::move(bundles));
}

AdVisuals AdEntityMapper::MapToAdVisuals(const Payloads::VisualsPayload& visuals)
{
    return AdVisuals{visuals.title, visuals.description, visuals.button_text};
}

Models::Bundles AdEntityMapper::MapToBundles(const Payloads::BundlesPayload& bundles)
{
    return Models::Bundles{bundles.ios_bundle_id, bundles.android_bundle_id};
}

InterstitialConfig AdEntityMapper::MapToInterstitialAdConfig(const Payloads::InterstitialConfigPayload& native,
                                                             const std::string& iosStoreId)
{
    InterstitialConfig config;
    config.Visuals = MapToInterstitialVisualsConfig(native.visuals);
    config.Enabled = native.enabled;
    config.IsFlowB = native.is_flow_b;
    // The store id sits at the top level of the payload, not in the "native" group, hence the
    // separate parameter.
    config.IosStoreId = iosStoreId;
    config.CloseButtonDelaySec = native.show_close_button_after_time_in_sec;
    config.InstallPopupDelaySec = native.show_install_popup_after_time_in_sec;
    config.SkipButtonDelaySec = native.show_skip_button_after_time_in_sec;
    config.PulseStartDelaySec = native.start_pulse_after_time_in_sec;
    return config;
}

InterstitialVisualsConfig AdEntityMapper::MapToInterstitialVisualsConfig(const Payloads::InterstitialVisualsPayload& v)
{
    InterstitialVisualsConfig config;
    // These braced lists fill the structs in declaration order. Reordering the five bool fields of
    // ControlsConfig would still compile but assign the switches to the wrong controls.
    config.Controls = {v.controls.disable_pulse, v.controls.disable_reward_countdown, v.controls.disable_mute_button,
                       v.controls.disable_skip_button, v.controls.disable_popup_background};
    config.RewardTexts = {v.reward_texts.reward_countdown_text, v.reward_texts.reward_earned_text,
                          v.reward_texts.reward_text_size_sp, v.reward_texts.reward_text_color,
                          v.reward_texts.open_store_button_text};
    config.GetButton = {v.get_button.text,      v.get_button.button_color, v.get_button.width_dp,
                        v.get_button.height_dp, v.get_button.text_size_sp, v.get_button.corner_radius_dp,
                        v.get_button.text_color};
    config.PopupCard = {v.popup_card.background_color, v.popup_card.corner_radius_dp};
    return config;
}

} // namespace Zandori::AdService::Models
