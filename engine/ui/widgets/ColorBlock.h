#pragma once
// The tints of a selectable's target graphic per state, multiplied by colorMultiplier. A plain value.

#include "engine/math/Color.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

struct ColorBlock
{
    Color NormalColor = Color::White();
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color SelectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float ColorMultiplier = 1.0f;

    void Serialize(Archive& archive)
    {
        archive.Field("normalColor", NormalColor);
        archive.Field("highlightedColor", HighlightedColor);
        archive.Field("pressedColor", PressedColor);
        archive.Field("selectedColor", SelectedColor);
        archive.Field("disabledColor", DisabledColor);
        archive.Field("colorMultiplier", ColorMultiplier);
    }
};

} // namespace Engine
