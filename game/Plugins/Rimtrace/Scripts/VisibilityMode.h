#pragma once
// When an outline or tint shows: always, with the normal depth test, or only where hidden, and the
// depth-test function each writes into "_ZTest". Pure.

#include <string_view>

enum class VisibilityMode
{
    Always = 0,
    Default = 1,
    BehindObjects = 2,
};

// Always 8 (always), Default 4 (less or equal), BehindObjects 5 (greater).
constexpr int GetZTestFromVisibility(VisibilityMode mode)
{
    return mode == VisibilityMode::Always ? 8 : mode == VisibilityMode::Default ? 4 : 5;
}

constexpr std::string_view VisibilityModeName(VisibilityMode mode)
{
    return mode == VisibilityMode::Always ? "Always" : mode == VisibilityMode::Default ? "Default" : "BehindObjects";
}
