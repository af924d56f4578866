#pragma once
// Names of the zones states can ask about.

#include <cstdint>
#include <span>
#include <utility>

namespace Velmora::Zoo::Actors
{

enum class ZoneName : int32_t
{
    None = 0,
    MonkeyZone = 1,
    LionZone = 2,
};

inline std::span<const std::pair<ZoneName, const char*>> EnumNames(ZoneName)
{
    static constexpr std::pair<ZoneName, const char*> names[] = {
        {ZoneName::None, "None"}, {ZoneName::MonkeyZone, "MonkeyZone"}, {ZoneName::LionZone, "LionZone"}};
    return names;
}

} // namespace Velmora::Zoo::Actors
