/*
 * Wraps a milestone id in JSON, hands it to the publisher SDK and remembers the accepted ids in a
 * static set. For an id refused once and then accepted, three calls return false, true and false.
 */
#include "AdsService/GamePointAnalytics.h"

#include "PublisherSDK/Brisvane.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

bool GamePointAnalytics::Send(const std::string& pointId)
{
    if (WasSent(pointId))
        return false;
    Engine::Log::Info("[GamePointAnalytics] {}", pointId);
    nlohmann::ordered_json context;
    context["PointID"] = pointId;
    try
    {
        // dump() throws on text that is not valid UTF-8, so it belongs inside the try.
        if (!Brisvane::SendEvent(EVENT_NAME, context.dump()))
        {
            Engine::Log::Warning("[GamePointAnalytics] The point {} was held back by the SDK; it is sent later",
                                 pointId);
            return false;
        }
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[GamePointAnalytics] The point {} was not sent: {}", pointId, error.what());
        return false;
    }
    _sentPointIds.insert(pointId);
    return true;
}
