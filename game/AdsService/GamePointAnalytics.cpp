#include "AdsService/GamePointAnalytics.h"

#include "engine/core/Log.h"

#include <set>

namespace
{
std::set<std::string>& SentPoints()
{
    static std::set<std::string> sent;
    return sent;
}
} // namespace

void GamePointAnalytics::Send(const std::string& pointId)
{
    if (!SentPoints().insert(pointId).second)
        return;
    Engine::Log::Info("[GamePointAnalytics] {}", pointId);
}

void GamePointAnalytics::ResetForNewRun()
{
    SentPoints().clear();
}
