#pragma once
// What a distance-check area is for. `Any` is only used in subscription patterns, where it stands for
// every function; the other values label areas. Plain enumeration, any thread.

#include <array>
#include <span>
#include <utility>

enum class AreaFunction : int
{
    Any = -1,
    None = 0,
    GameZoneArea = 1,
    ActivityPresenceArea = 2,
    ActivityPrepareToPresenceArea = 3,
    BatchingArea = 4,
    ActorImposterArea = 5,
    ActorSensorArea = 6,
};

inline std::span<const std::pair<AreaFunction, const char*>> EnumNames(AreaFunction)
{
    static constexpr std::array<std::pair<AreaFunction, const char*>, 8> names{{
        {AreaFunction::Any, "Any"},
        {AreaFunction::None, "None"},
        {AreaFunction::GameZoneArea, "GameZoneArea"},
        {AreaFunction::ActivityPresenceArea, "ActivityPresenceArea"},
        {AreaFunction::ActivityPrepareToPresenceArea, "ActivityPrepareToPresenceArea"},
        {AreaFunction::BatchingArea, "BatchingArea"},
        {AreaFunction::ActorImposterArea, "ActorImposterArea"},
        {AreaFunction::ActorSensorArea, "ActorSensorArea"},
    }};
    return names;
}
