#pragma once
// What a follower takes from its target, as a 32-bit flag set.

#include <cstdint>

enum class FollowParameters : uint32_t
{
    Nothing = 0,
    FollowPosition = 1,
    FollowXRotation = 2,
    FollowYRotation = 4,
    FollowZRotation = 8,
    // The position moves part of the way per pass instead of being set.
    UsePositionLerp = 16,
    // The rotation turns part of the way per pass instead of being set.
    UseRotationLerp = 32,
    FollowRotation = 14,
};

constexpr FollowParameters operator|(FollowParameters a, FollowParameters b)
{
    return static_cast<FollowParameters>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr FollowParameters& operator|=(FollowParameters& a, FollowParameters b)
{
    return a = a | b;
}
// True when any flag of `flags` is set in `value`.
constexpr bool HasAny(FollowParameters value, FollowParameters flags)
{
    return (static_cast<uint32_t>(value) & static_cast<uint32_t>(flags)) != 0;
}
