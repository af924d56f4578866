/*
 * Gives nine alignment positions as one enum, with their names as text and as fractions of a
 * rectangle. The two fraction functions compute column and row from the enumerator's integer
 * value, so the declaration order of the enum is part of the arithmetic.
 */
#pragma once
// Where content sits inside a rectangle: text alignment and layout groups' child alignment.

#include <span>
#include <utility>

namespace Engine
{

// Row by row from the top, three to a row: value % 3 is the column and value / 3 the row.
// Inserting or reordering breaks both fractions.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The unnamed parameter only selects the overload by type. The table is static, so the returned
// span stays valid.
inline std::span<const std::pair<TextAnchor, const char*>> EnumNames(TextAnchor)
{
    static constexpr std::pair<TextAnchor, const char*> names[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"},
    };
    return names;
}

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor anchor)
{
    // LowerCenter is 7: 7 % 3 = 1, giving 0.5.
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
// 1 upper, 0.5 middle, 0 lower.
inline float VerticalFraction(TextAnchor anchor)
{
    // LowerCenter is 7: 7 / 3 = 2, giving 1 - 2 * 0.5 = 0.
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

} // namespace Engine
