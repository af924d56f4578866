#pragma once
// Padding inside a rectangle, UI units per side. A plain value.

#include "engine/serialization/Archive.h"

namespace Engine
{

struct RectOffset
{
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;

    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }

    void Serialize(Archive& archive)
    {
        archive.Field("left", Left);
        archive.Field("right", Right);
        archive.Field("top", Top);
        archive.Field("bottom", Bottom);
    }
};

} // namespace Engine
