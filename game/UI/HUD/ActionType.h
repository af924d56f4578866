#pragma once
// The action an info button offers, choosing its icon.

enum class ActionType
{
    Grab = 0,
    Place = 1,
};
