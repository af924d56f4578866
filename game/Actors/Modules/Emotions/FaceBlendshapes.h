#pragma once
// Names of the face mesh's blend shapes. The face features address shapes by these names; each face
// renderer finds the mesh index of a name itself, so meshes may order their shapes as they like.

#include <string_view>

enum class FaceBlendshapes
{
    None = -1,
    BlinkLeft = 0,
    BlinkRight,
    Angry,
    Rage,
    Smile,
    Happy,
    Exstase,
    ForceEyeClose,
    Cry,
    Sad,
    HurtLeftEye,
    HurtRightEye,
    LeftCheek,
    RightCheek,
    LipsLeft,
    LipsRight,
    Fat,
    O,
    U,
    EE,
    PP,
    A,
    CH,
    FF,
    kk,
    TongueTease,
    BrowsAngry,
    BrowsUp,
};

// The blend-shape name in the mesh; empty for None.
std::string_view FaceBlendshapeName(FaceBlendshapes blendshape);
