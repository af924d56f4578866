#pragma once
// Humanoid bones an avatar maps to transforms of a rig, and the four IK goals. Numbered like
// the bone lists of imported humanoid rigs, so saved ids stay valid.

#include <optional>
#include <string_view>

namespace Engine
{

enum class HumanBodyBones
{
    Hips = 0,
    LeftUpperLeg = 1,
    RightUpperLeg = 2,
    LeftLowerLeg = 3,
    RightLowerLeg = 4,
    LeftFoot = 5,
    RightFoot = 6,
    Spine = 7,
    Chest = 8,
    Neck = 9,
    Head = 10,
    LeftShoulder = 11,
    RightShoulder = 12,
    LeftUpperArm = 13,
    RightUpperArm = 14,
    LeftLowerArm = 15,
    RightLowerArm = 16,
    LeftHand = 17,
    RightHand = 18,
    LeftToes = 19,
    RightToes = 20,
    LeftEye = 21,
    RightEye = 22,
    Jaw = 23,
    UpperChest = 24,
    LastBone = 25,
};

enum class AvatarIKGoal
{
    LeftFoot = 0,
    RightFoot = 1,
    LeftHand = 2,
    RightHand = 3,
};

// "LeftFoot" -> HumanBodyBones::LeftFoot; nullopt for an unknown name.
std::optional<HumanBodyBones> ParseHumanBodyBone(std::string_view name);
std::string_view HumanBodyBoneName(HumanBodyBones bone);

} // namespace Engine
