#pragma once
// Install attribution: once the SDK is up, starts the attribution SDK with the remote app token, takes its
// device id, and 5 s later asks for the install's attribution. An attribution naming another source than the
// stored one is stored in the manager and the preferences, sent raw as "conversion_data", and re-selects the
// campaign ad timings. A component on its own persistent object; main thread only.

#include "platform/attribution/AttributionSdkStandIn.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <string>

class BrisvaneAttribution final : public Engine::Behaviour
{
public:
    static constexpr const char* ObjectName = "[BrisvaneAttribution]";
    static constexpr float AttributionDelaySeconds = 5.0f;

    static inline BrisvaneAttribution* instance = nullptr;

    static void Init();
    static void SendAttributionToBrisvane(const Platform::AttributionRecord& attribution, int32_t tryCount);
    // The context of "conversion_data": every member, absent texts as "".
    static std::string AttributionRawData(const Platform::AttributionRecord& attribution, int32_t tryCount);

    void OnDestroy() override;

private:
    Engine::Routine AttributionStartRoutine();
    Engine::Routine TryToGetAttribution();
};
