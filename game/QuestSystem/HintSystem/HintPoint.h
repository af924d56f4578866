#pragma once
// One place a quest or task wants marked on screen: the marked transform, its kind, the badge height and icon.
// Two hint points are the same place when they mark the same transform with the same kind; height and icon do
// not count. A value type; main thread only (it holds a transform reference).

#include "QuestSystem/HintSystem/HintType.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <cstddef>
#include <functional>
#include <utility>

struct HintPoint
{
    HintPoint() = default;
    HintPoint(Engine::Transform* point, HintType type, float yOffset, Engine::AssetPath icon)
        : Point(point), Type(type), YOffset(yOffset), Icon(std::move(icon))
    {
    }

    Engine::Ref<Engine::Transform> Point;
    HintType Type = HintType::Quest;
    // Badge height above the point (metres); 0 or less means the marker's own default.
    float YOffset = 0.0f;
    // Sprite asset of the badge icon; empty for none.
    Engine::AssetPath Icon;

    friend bool operator==(const HintPoint& a, const HintPoint& b)
    {
        return a.Point.Get() == b.Point.Get() && a.Type == b.Type;
    }
};

template <> struct std::hash<HintPoint>
{
    size_t operator()(const HintPoint& hint) const noexcept
    {
        size_t h = std::hash<const void*>{}(hint.Point.Get());
        return h ^ (std::hash<int>{}(static_cast<int>(hint.Type)) + 0x9e3779b9u + (h << 6) + (h >> 2));
    }
};
