/*
 * Provides the outline of the jet's tube and sees to it that a loaded shape has one. Load takes a
 * record from RecordLoader, checks its type and fills in a circle when it holds no points. That
 * happens before the shape is handed out as const, since holders cannot change it through that
 * pointer.
 */
#include "Interactables/WaterGun/ShapeData.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <cmath>
#include <numbers>

BIRDTOWN_REGISTER_RECORD(ShapeData)

void ShapeData::CirclePreset(int segments)
{
    vertices.clear();
    if (segments < 0)
        return;
    vertices.reserve(static_cast<size_t>(segments) + 1);
    // A count of 8 gives 9 points, with k = 2 at a quarter turn, about (0, 1). A count of 0 gives
    // the single point (1, 0), and the test for the closing point then also keeps the division by
    // zero from running.
    for (int k = 0; k <= segments; ++k)
    {
        // The closing point repeats the first exactly, so the tube's seam has no crack.
        const float a = k == segments
                            ? 0.0f
                            : 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(segments);
        vertices.emplace_back(std::cos(a), std::sin(a));
    }
}

int ShapeData::SnapTo(float val, int snapInterval, int threshold)
{
    const int v = static_cast<int>(val);
    if (snapInterval < 1)
        return v;
    // Unlike the truncation above, floor finds the line below for negative values too. With
    // interval 5 and threshold 3, -7.5 truncates to -7, between -10 and -5: the distance 3 to the
    // lower line is not under 3, the distance 2 to the upper one is, so the result is -5.
    const int g = snapInterval * static_cast<int>(std::floor(val / static_cast<float>(snapInterval)));
    // The lower line is tested first, so it wins when both are near enough.
    if (v - g < threshold)
        return g;
    if (g + snapInterval - v < threshold)
        return g + snapInterval;
    return v;
}

std::shared_ptr<const ShapeData> ShapeData::Load(Engine::AssetDatabase& assets, std::string_view assetPath)
{
    // RecordLoader logs an asset that is missing or malformed.
    std::unique_ptr<Record> loaded = RecordLoader::Load(assets, assetPath);
    if (auto* shape = dynamic_cast<ShapeData*>(loaded.get()))
    {
        // The shared_ptr below takes over the record, so the unique_ptr must let go of it or it
        // would be deleted twice. A record of another type is not released and is freed when
        // loaded goes out of scope.
        loaded.release();
        if (shape->vertices.empty())
            shape->CirclePreset(8);
        return std::shared_ptr<const ShapeData>(shape);
    }
    if (loaded != nullptr)
        Engine::Log::Error("[ShapeData] '{}' is not a ShapeData record", assetPath);
    return nullptr;
}

void ShapeData::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("size", size);
    archive.Field("vertices", vertices);
    archive.Field("snapX", snapX);
    archive.Field("snapY", snapY);
}
