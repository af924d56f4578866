#pragma once
// The kinds of place a hint marker points at. The numbers are stored in scene data.

enum class HintType
{
    Quest = 0,
    Area = 1,
    Grab = 2,
    Kill = 3,
};
