#pragma once
// The game's progress bar graphic: a nine-sliced sprite (border cells keep their size, the middle stretches)
// of which only the part up to the fill amount is drawn, filled from one edge. Sprite, fill amount, centre and
// pixel density come from the engine image; this adds the fill direction, the sliced fill mesh and a hit test
// against the filled area. Sprites here always come with their texture, so nothing waits for an atlas.
// Main thread only.

#include "engine/ui/widgets/Image.h"

#include <span>
#include <utility>

enum class FillDirection : int32_t
{
    Right = 0,
    Left = 1,
    Up = 2,
    Down = 3,
};

inline std::span<const std::pair<FillDirection, const char*>> EnumNames(FillDirection)
{
    static constexpr std::pair<FillDirection, const char*> names[] = {{FillDirection::Right, "Right"},
                                                                      {FillDirection::Left, "Left"},
                                                                      {FillDirection::Up, "Up"},
                                                                      {FillDirection::Down, "Down"}};
    return names;
}

class SlicedFilledImage final : public Engine::Image
{
public:
    FillDirection GetFillDirection() const { return _fillDirection; }
    void SetFillDirection(FillDirection direction);
    void Serialize(Engine::Archive& archive) override;
    // With an alpha threshold, a point hits only inside the filled part and where the sprite, mapped through
    // its slices, is at least that opaque.
    bool IsRaycastLocationValid(const Engine::Vector2& screenPoint,
                                const Engine::IUiEventCamera* camera) const override;

protected:
    void OnPopulateMesh(Engine::UiMesh& mesh) override;

private:
    void AddFilledQuad(Engine::UiMesh& mesh, Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 uvA,
                       Engine::Vector2 uvB, float fill) const;
    Engine::Vector4 AdjustedBorders(Engine::Vector4 border, const Engine::Rect& rect) const;

    FillDirection _fillDirection = FillDirection::Right;
};
