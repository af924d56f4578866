/*
 * Parses the response body into plain records. Parse checks the JSON text and its top level, then
 * copies member by member through two helpers: Read for single values and Group for nested
 * objects. Both treat an absent or null member as "keep the defaults" and throw when the kind is
 * wrong. The three parts whose absence must stay visible, "template", "popup" and "native", bypass
 * Group and are looked up directly.
 */
#include "AdNetwork/Models/Payloads/AdConfigPayload.h"

#include "engine/serialization/JsonFieldReader.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Zandori::AdService::Models::Payloads
{

namespace
{

using Json = nlohmann::json;

// Through the engine's checked conversion: 3000000000 does not wrap into an int, 1.5 is not a whole number,
// and a member of another kind is this payload's error, not the JSON library's.
template <typename T> void Read(const Json& object, const char* name, T& field)
{
    auto found = object.find(name);
    // A JSON null counts as absent: the field keeps whatever its record was initialised with, so a
    // null "width_dp" stays 0.
    if (found == object.end() || found->is_null())
        return;
    Engine::JsonFieldResult<T> read = Engine::JsonFieldReader::Convert<T>(*found);
    // Tested ahead of the general check so that a number of the right kind but too large, such as
    // 3000000000 for an int, is reported as out of range and not as a wrong type.
    if (read.Fault == Engine::JsonFieldFault::OutOfRange)
        throw std::runtime_error(std::string("member '") + name + "' is out of range: " + read.Detail);
    if (!read.Ok())
        throw std::runtime_error(std::string("member '") + name + "' is of the wrong type: " + read.Detail);
    // Reached only after a successful conversion, so a failed one leaves the field untouched.
    field = std::move(read.Value);
}

// Finds a nested object and returns a reference, either into the given document or to a shared
// empty object. The result is valid only as long as the parsed document lives, so callers read
// from it at once and do not keep it.
const Json& Group(const Json& object, const char* name)
{
    // Static because a reference to it leaves the function. Every Read on it finds nothing, which
    // is how a missing group turns into all defaults without special handling by the caller.
    static const Json empty = Json::object();
    auto found = object.find(name);
    if (found == object.end() || found->is_null())
        return empty;
    if (!found->is_object())
        throw std::runtime_error(std::string("member '") + name + "' is not an object");
    return *found;
}

VisualsPayload ReadVisuals(const Json& j)
{
    VisualsPayload v;
    Read(j, "title", v.title);
    Read(j, "description", v.description);
    Read(j, "button_text", v.button_text);
    return v;
}

PopupConfigPayload ReadPopup(const Json& j)
{
    PopupConfigPayload p;
    Read(j, "enabled", p.enabled);
    Read(j, "disable_if_no_ads_purchased", p.disable_if_no_ads_purchased);
    Read(j, "show_close_button_after_time_in_sec", p.show_close_button_after_time_in_sec);
    Read(j, "allow_close_outside_screen", p.allow_close_outside_screen);
    Read(j, "max_impressions_per_session", p.max_impressions_per_session);
    p.visuals = ReadVisuals(Group(j, "visuals"));
    return p;
}

InterstitialConfigPayload ReadNative(const Json& j)
{
    InterstitialConfigPayload n;
    Read(j, "enabled", n.enabled);
    Read(j, "is_flow_b", n.is_flow_b);
    Read(j, "show_close_button_after_time_in_sec", n.show_close_button_after_time_in_sec);
    Read(j, "show_install_popup_after_time_in_sec", n.show_install_popup_after_time_in_sec);
    Read(j, "show_skip_button_after_time_in_sec", n.show_skip_button_after_time_in_sec);
    Read(j, "start_pulse_after_time_in_sec", n.start_pulse_after_time_in_sec);
    // Groups can be chained: if "visuals" is missing, this is the empty object, looking up
    // "controls" in it gives the empty object again, and all the switches stay false.
    const Json& visuals = Group(j, "visuals");
    const Json& controls = Group(visuals, "controls");
    Read(controls, "disable_pulse", n.visuals.controls.disable_pulse);
    Read(controls, "disable_reward_countdown", n.visuals.controls.disable_reward_countdown);
    Read(controls, "disable_mute_button", n.visuals.controls.disable_mute_button);
    Read(controls, "disable_skip_button", n.visuals.controls.disable_skip_button);
    Read(controls, "disable_popup_background", n.visuals.controls.disable_popup_background);
    const Json& reward = Group(visuals, "reward_texts");
    Read(reward, "reward_countdown_text", n.visuals.reward_texts.reward_countdown_text);
    Read(reward, "reward_earned_text", n.visuals.reward_texts.reward_earned_text);
    Read(reward, "reward_text_size_sp", n.visuals.reward_texts.reward_text_size_sp);
    Read(reward, "reward_text_color", n.visuals.reward_texts.reward_text_color);
    Read(reward, "open_store_button_text", n.visuals.reward_texts.open_store_button_text);
    const Json& button = Group(visuals, "get_button");
    Read(button, "text", n.visuals.get_button.text);
    Read(button, "button_color", n.visuals.get_button.button_color);
    Read(button, "width_dp", n.visuals.get_button.width_dp);
    Read(button, "height_dp", n.visuals.get_button.height_dp);
    Read(button, "text_size_sp", n.visuals.get_button.text_size_sp);
    Read(button, "corner_radius_dp", n.visuals.get_button.corner_radius_dp);
    Read(button, "text_color", n.visuals.get_button.text_color);
    const Json& card = Group(visuals, "popup_card");
    Read(card, "background_color", n.visuals.popup_card.background_color);
    Read(card, "corner_radius_dp", n.visuals.popup_card.corner_radius_dp);
    return n;
}

} // namespace

AdConfigPayload AdConfigPayload::Parse(std::string_view body)
{
    // The last argument turns exceptions off: malformed text gives a discarded value instead,
    // which the next test turns into this payload's own error type.
    Json j = Json::parse(body, nullptr, false);
    if (j.is_discarded())
        throw MalformedPayloadError("The response is not well-formed JSON.");
    // A body of [] is well-formed but ends here with "Expected a JSON object, got array."
    if (!j.is_object())
        throw MalformedPayloadError(std::string("Expected a JSON object, got ") + j.type_name() + ".");
    AdConfigPayload payload;
    // From here on a bad member raises a plain std::runtime_error naming it. MalformedPayloadError
    // derives from that type, so a caller that wants to tell the two apart must catch the derived
    // one first.
    Read(j, "promo_url", payload.promo_url);
    Read(j, "android_redirect_url", payload.android_redirect_url);
    Read(j, "ios_redirect_url", payload.ios_redirect_url);
    Read(j, "media_type", payload.media_type);
    Read(j, "asset", payload.asset);
    Read(j, "orig_asset_id", payload.orig_asset_id);
    Read(j, "orientation", payload.orientation);
    Read(j, "ios_store_id", payload.ios_store_id);
    const Json& bundles = Group(j, "bundles");
    Read(bundles, "ios_bundle_id", payload.bundles.ios_bundle_id);
    Read(bundles, "android_bundle_id", payload.bundles.android_bundle_id);
    // Not read through Group, which would hide absence behind defaults. If "template" is missing,
    // null or not an object, template_ stays empty and MapAdConfig later refuses the payload. By
    // contrast, a "bundles" that is a number throws right above.
    auto found = j.find("template");
    if (found != j.end() && found->is_object())
    {
        TemplatePayload t;
        Read(*found, "name", t.name);
        Read(*found, "placement", t.placement);
        // The same rule one level down: the optional is set only for a real object. An empty
        // object {} does count as present and gives a popup with all defaults.
        auto popup = found->find("popup");
        if (popup != found->end() && popup->is_object())
            t.popup = ReadPopup(*popup);
        auto native = found->find("native");
        if (native != found->end() && native->is_object())
            t.native = ReadNative(*native);
        payload.template_ = std::move(t);
    }
    return payload;
}

} // namespace Zandori::AdService::Models::Payloads
