// The publisher SDK's remote configuration: the input read as the config document the config server's
// storage host sends (or the cached copy), applied to the SDK's settings, its level-end tokens parsed.
// Wrong members are logged and keep their defaults; nothing may throw.
#include "SilentLog.h"

#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (std::optional<nlohmann::json> document = BrisvaneRemoteConfig::ParseObject(text, "the fuzz input"))
    {
        BrisvaneRemoteConfig::ApplyDocument(*document);
        BrisvaneRemoteConfig::ParseLevelEndTokens();
    }
    BrisvaneRemoteConfig::Reset();
    return 0;
}
