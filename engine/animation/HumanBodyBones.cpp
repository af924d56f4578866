/*
 * Converts between bone ids and their names through one table indexed by the enum value.
 */
#include "engine/animation/HumanBodyBones.h"

#include <array>

namespace Engine
{

namespace
{
// Order must follow the enum, since a name's position is its id: "Spine" at index 7 is Spine = 7.
constexpr std::array<std::string_view, static_cast<size_t>(HumanBodyBones::LastBone)> BoneNames = {
    "Hips",          "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",      "RightFoot",
    "Spine",         "Chest",        "Neck",          "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm",
    "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",     "RightHand",     "LeftToes",      "RightToes",
    "LeftEye",       "RightEye",     "Jaw",           "UpperChest",
};
} // namespace

std::optional<HumanBodyBones> ParseHumanBodyBone(std::string_view name)
{
    for (size_t i = 0; i < BoneNames.size(); ++i)
        if (BoneNames[i] == name)
            return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

std::string_view HumanBodyBoneName(HumanBodyBones bone)
{
    // A negative value becomes a huge index here, so it takes the fallback just as LastBone (25)
    // does.
    auto index = static_cast<size_t>(bone);
    return index < BoneNames.size() ? BoneNames[index] : std::string_view("LastBone");
}

} // namespace Engine
