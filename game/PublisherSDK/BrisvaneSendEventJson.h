#pragma once
// The record of one analytics event as the publisher's plugin takes it: 25 members, every one written, in
// this order, as one compact JSON object (unset texts as ""). A plain value; main thread only.

#include <cstdint>
#include <string>

class BrisvaneSendEventJson
{
public:
    int32_t level = 0;
    int32_t stage = 0;
    std::string context;
    std::string app_ver;
    std::string device;
    std::string device_id;
    std::string device_idfa;
    std::string device_os;
    std::string source;
    std::string campaign;
    std::string creative;
    std::string tracker;
    std::string external_device_id;
    std::string source_app_id;
    std::string placement;
    std::string ad_network;
    std::string network_placement_id;
    std::string init_app_ver;
    int32_t init_ts = 0;
    std::string bundle_id;
    std::string sdk_version;
    int32_t play_time = 0;
    double revenue = 0.0;
    std::string install_store;
    bool batch_mode = false;

    // Written with the JSON writer, so texts are escaped.
    std::string ToJson() const;
};
