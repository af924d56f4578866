#pragma once
// The cross-section of the water jet's tube: a closed outline (first and last point equal) on the unit scale,
// times `size`, as a record asset under records/WaterJet. An asset without an outline gets a circle of eight
// segments when it loads. Loaded read-only; main thread only.

#include "GameSystems/RecordService/Record.h"

#include "engine/math/Vector.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

class ShapeData : public Record
{
public:
    float size = 1.0f;
    std::vector<Engine::Vector2> vertices;
    // The editing grid of the outline.
    int snapX = 0;
    int snapY = 0;

    // Outline segments: the point count less the repeated closing point (0 for an empty outline).
    int Segments() const { return vertices.empty() ? 0 : static_cast<int>(vertices.size()) - 1; }

    // Replaces the outline by `segments` + 1 points round the unit circle, the last equal to the first; a
    // negative count leaves it empty.
    void CirclePreset(int segments);
    // `val` truncated, pulled onto the grid line of `snapInterval` below or above it when it lies within
    // `threshold` of it; grids below 1 do not snap.
    static int SnapTo(float val, int snapInterval, int threshold);

    // The shape at assetPath, or null (logged) when the asset is missing, malformed or of another kind.
    static std::shared_ptr<const ShapeData> Load(Engine::AssetDatabase& assets, std::string_view assetPath);

    void Serialize(Engine::Archive& archive) override;
};
