// The ad network's answer to a configuration request: the input parsed as the payload (bad JSON and members
// of the wrong type are its documented errors) and every payload that parses mapped into the ad and its
// configuration, which refuses a payload only with the ad system's own error (all AdService catches).
#include "SilentLog.h"

#include "AdNetwork/AdSystemException.h"
#include "AdNetwork/Models/AdEntityMapper.h"
#include "AdNetwork/Models/Payloads/AdConfigPayload.h"

#include <exception>
#include <optional>
#include <string_view>

using Zandori::AdService::Models::AdEntityMapper;
using Zandori::AdService::Models::Payloads::AdConfigPayload;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<AdConfigPayload> payload;
    try
    {
        payload = AdConfigPayload::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    try
    {
        AdEntityMapper::MapAdConfig(*payload);
    }
    catch (const AdSystemException&)
    {
    }
    return 0;
}
