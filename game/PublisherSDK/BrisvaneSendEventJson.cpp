/*
 * Copies the event's fields into a JSON document and dumps it as one line of text, leaving the
 * event itself unchanged.
 */
#include "PublisherSDK/BrisvaneSendEventJson.h"

#include <nlohmann/json.hpp>

std::string BrisvaneSendEventJson::ToJson() const
{
    // The ordered document keeps the members in the order they are assigned below; the plain
    // nlohmann::json would sort them by name and put ad_network first.
    nlohmann::ordered_json record;
    record["level"] = level;
    record["stage"] = stage;
    record["context"] = context;
    record["app_ver"] = app_ver;
    record["device"] = device;
    record["device_id"] = device_id;
    record["device_idfa"] = device_idfa;
    record["device_os"] = device_os;
    record["source"] = source;
    record["campaign"] = campaign;
    record["creative"] = creative;
    record["tracker"] = tracker;
    record["external_device_id"] = external_device_id;
    record["source_app_id"] = source_app_id;
    record["placement"] = placement;
    record["ad_network"] = ad_network;
    record["network_placement_id"] = network_placement_id;
    record["init_app_ver"] = init_app_ver;
    record["init_ts"] = init_ts;
    record["bundle_id"] = bundle_id;
    record["sdk_version"] = sdk_version;
    record["play_time"] = play_time;
    // JSON has no NaN or infinity, so the library writes such a revenue as null.
    record["revenue"] = revenue;
    record["install_store"] = install_store;
    record["batch_mode"] = batch_mode;
    // Invalid UTF-8 in a context is replaced rather than refused: an event is never lost to it.
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
