#pragma once
// The SDK's record of one ad unit of one kind: what its last load asked for, where its creative
// is cached and whether it is fetching, ready or showing. The creative cache clears IsReady and
// CachedVideoPath when it deletes the file. Main thread.

#include <chrono>
#include <optional>
#include <string>

namespace Zandori::AdService::Core::Interstitials
{

class AdUnitState
{
public:
    using Clock = std::chrono::system_clock;

    std::string AdUnitId;
    bool IsFetching = false;
    bool IsReady = false;
    bool IsShowing = false;
    std::optional<Clock::time_point> LastFetchTime;
    std::optional<Clock::time_point> LastShowTime;
    std::string CachedVideoPath;
    std::string CachedIconPath;

    // Forgets the cached creative and every flag; what the last load asked for stays.
    void Reset()
    {
        CachedVideoPath.clear();
        IsFetching = false;
        IsReady = false;
        IsShowing = false;
        CachedIconPath.clear();
    }
};

} // namespace Zandori::AdService::Core::Interstitials
