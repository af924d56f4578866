#pragma once
// Names a paw in grips, grip detectors, the grabber and its events.

enum class HandType
{
    None = 0,
    Left = 1,
    Right = 2,
};
