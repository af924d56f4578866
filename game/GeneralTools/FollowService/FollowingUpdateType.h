#pragma once
// The pass in which a follower is moved. 32-bit, as stored in scene data.

#include <cstdint>
#include <span>
#include <utility>

enum class FollowingUpdateType : int32_t
{
    LateUpdate = 0,
    Update = 1,
    FixedUpdate = 2,
};

inline std::span<const std::pair<FollowingUpdateType, const char*>> EnumNames(FollowingUpdateType)
{
    static constexpr std::pair<FollowingUpdateType, const char*> names[] = {
        {FollowingUpdateType::LateUpdate, "LateUpdate"},
        {FollowingUpdateType::Update, "Update"},
        {FollowingUpdateType::FixedUpdate, "FixedUpdate"},
    };
    return names;
}
