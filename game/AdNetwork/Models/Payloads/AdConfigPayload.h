#pragma once
// The ad network's answer to an ad-configuration request, as plain records named after its
// JSON members. Absent scalars stay false, 0 or absent; "template", "popup" and "native" stay
// absent when missing (the mapping refuses that), the other groups read as all defaults.
// Parse reads members by exact name and ignores unknown ones. Plain values; any thread.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Zandori::AdService::Models::Payloads
{

struct VisualsPayload
{
    std::string title, description, button_text;
};

struct BundlesPayload
{
    std::string ios_bundle_id, android_bundle_id;
};

struct PopupConfigPayload
{
    bool enabled = false;
    bool disable_if_no_ads_purchased = false;
    int show_close_button_after_time_in_sec = 0;
    bool allow_close_outside_screen = false;
    int max_impressions_per_session = 0;
    VisualsPayload visuals;
};

struct ControlsVisualsPayload
{
    bool disable_pulse = false, disable_reward_countdown = false, disable_mute_button = false,
         disable_skip_button = false, disable_popup_background = false;
};

struct RewardTextVisualsPayload
{
    std::string reward_countdown_text, reward_earned_text;
    int reward_text_size_sp = 0;
    std::string reward_text_color, open_store_button_text;
};

struct GetButtonVisualsPayload
{
    std::string text, button_color;
    int width_dp = 0, height_dp = 0, text_size_sp = 0, corner_radius_dp = 0;
    std::string text_color;
};

struct PopupCardVisualsPayload
{
    std::string background_color;
    int corner_radius_dp = 0;
};

struct InterstitialVisualsPayload
{
    ControlsVisualsPayload controls;
    RewardTextVisualsPayload reward_texts;
    GetButtonVisualsPayload get_button;
    PopupCardVisualsPayload popup_card;
};

struct InterstitialConfigPayload
{
    bool enabled = false;
    bool is_flow_b = false;
    int show_close_button_after_time_in_sec = 0;
    int show_install_popup_after_time_in_sec = 0;
    int show_skip_button_after_time_in_sec = 0;
    int start_pulse_after_time_in_sec = 0;
    InterstitialVisualsPayload visuals;
};

struct TemplatePayload
{
    std::string name, placement;
    std::optional<PopupConfigPayload> popup;
    std::optional<InterstitialConfigPayload> native;
};

// The body was not well-formed JSON, or its top level is not an object.
class MalformedPayloadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct AdConfigPayload
{
    std::string promo_url, android_redirect_url, ios_redirect_url, media_type, asset, orig_asset_id, orientation,
        ios_store_id;
    std::optional<TemplatePayload> template_;
    BundlesPayload bundles;

    // Throws MalformedPayloadError for bad JSON, std::exception for a member of the wrong type.
    static AdConfigPayload Parse(std::string_view body);
};

} // namespace Zandori::AdService::Models::Payloads
