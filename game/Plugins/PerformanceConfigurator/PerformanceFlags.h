#pragma once
// The configurator's bit flags: the device's power levels and the rendering restrictions a marker asks
// for, with a restriction pair tying the two together. Plain values.

#include "engine/serialization/Archive.h"

#include <cstdint>
#include <span>
#include <utility>

namespace VLM::PerformanceConfigurator
{

enum class DevicePowerLevel : uint32_t
{
    Invalid = 0,
    Low = 1,
    Medium = 2,
    High = 4,
    Any = 7,
};

enum class GameRestrictions : uint32_t
{
    Nothing = 0,
    LowRenderScale = 1,
    HighGPULoad = 2,
};

constexpr DevicePowerLevel operator|(DevicePowerLevel a, DevicePowerLevel b)
{
    return static_cast<DevicePowerLevel>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr GameRestrictions operator|(GameRestrictions a, GameRestrictions b)
{
    return static_cast<GameRestrictions>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAll(GameRestrictions set, GameRestrictions flags)
{
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) == static_cast<uint32_t>(flags);
}

struct RestrictionPair
{
    DevicePowerLevel PowerLevel = DevicePowerLevel::Invalid; // a mask of levels
    GameRestrictions Restrictions = GameRestrictions::Nothing;

    RestrictionPair() = default;
    RestrictionPair(DevicePowerLevel powerLevel, GameRestrictions restrictions)
        : PowerLevel(powerLevel), Restrictions(restrictions)
    {
    }
    // True when the pair's mask holds every bit of `level`; Invalid (no bits) is held by every mask.
    bool Matches(DevicePowerLevel level) const
    {
        return (static_cast<uint32_t>(PowerLevel) & static_cast<uint32_t>(level)) == static_cast<uint32_t>(level);
    }
    void Serialize(Engine::Archive& archive);
};

} // namespace VLM::PerformanceConfigurator
