#pragma once
// The run-time form of one combo record, copied from it once and shared by every source that names the same
// record, so their hits count under one id. Owned by the ComboRepository; main thread only.

#include <string>

struct ComboEntity
{
    std::string Id;
    int Points = 0;
    float Multiplier = 0.0f;
    // Content path of the icon sprite; empty for none.
    std::string Sprite;
};
