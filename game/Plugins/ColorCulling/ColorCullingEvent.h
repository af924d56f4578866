#pragma once
// One occludee's culling state as the colour-ID culling applies it: visibility before and after an update,
// the distance band before and after, and when it was last seen. Stored per slot by ColorCullingSystem and
// handed to the occludee's listeners. A plain value; main thread.

struct ColorCullingEvent
{
    int index = 0; // the occludee's slot
    bool isVisible = false;
    bool wasVisible = false;
    bool hasBecomeVisible = false;
    bool hasBecomeInvisible = false;
    int currentDistance = 0;  // band after the update; -1 when the system has no bands
    int previousDistance = 0; // band before it
    // Only in the stored state of a newly registered occludee; raised events carry false.
    bool isFirstUpdate = false;
    float lastSeenTime = 0.0f; // game seconds since start-up
};
