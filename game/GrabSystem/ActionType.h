#pragma once
// The action a prompt over a target offers (the paw's grab prompt); the HUD's info button picks its icon by it.

enum class ActionType
{
    Grab = 0,
    Place = 1,
};
