#pragma once
// What the wanted system draws its level on: the HUD's star row, with its eye icon and wanted text. The row
// implements it; the wanted system's scene data references it. A component, so that reference is a checked one
// like any other scene reference. Main thread only.

#include "engine/core/Behaviour.h"

class IWantedDisplay : public Engine::Behaviour
{
public:
    // `stars` filled stars (0 hides them); `roundedLevel` is the level rounded half to even, the star that
    // punches when 1 <= roundedLevel < stars.
    virtual void Redraw(int stars, int roundedLevel) = 0;
    // The top of `stars` blinks until StopBlink.
    virtual void StartBlink(int stars) = 0;
    virtual void StopBlink() = 0;
    virtual void FadeOutText() = 0;
    // Whether the eye shows the bird hidden or seen.
    virtual void ShowEye(bool hidden) = 0;
};
