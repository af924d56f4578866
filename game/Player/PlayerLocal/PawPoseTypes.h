#pragma once
// The states a paw's poser keeps: its pose, its claws and its two buttons.

enum class PawPose
{
    Idle = 0,
    Touch = 1,
    Tear = 2,
};

enum class ClawState
{
    Hided = 0,
    Open = 1,
};

enum class TriggerAction
{
    Pressed = 0,
    Unpressed = 1,
};

enum class GripAction
{
    Pressed = 0,
    Unpressed = 1,
};
