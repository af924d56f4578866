#pragma once
// A UI graphic drawing a sprite (or plain colour) over its rectangle: simple, nine-sliced, or filled
// by an amount. Main thread only.

#include "engine/serialization/Archive.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <memory>
#include <span>
#include <utility>

namespace Engine
{

class Sprite;

enum class ImageType
{
    Simple,
    Sliced,
    Filled,
};
std::span<const std::pair<ImageType, const char*>> EnumNames(ImageType);

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360,
};
std::span<const std::pair<FillMethod, const char*>> EnumNames(FillMethod);

// fillOrigin values per method.
enum class OriginHorizontal
{
    Left = 0,
    Right = 1,
};
enum class OriginVertical
{
    Bottom = 0,
    Top = 1,
};
enum class Origin360
{
    Bottom = 0,
    Right = 1,
    Top = 2,
    Left = 3,
};

// Simple stretches the sprite (optionally keeping its aspect); Sliced keeps the border cells at their
// size and stretches the middle; Filled draws part of it, horizontally or vertically from an origin
// edge or radially around the centre (from the bottom, right, top or left, either way round), by
// fillAmount (0..1, nothing below 0.001). alphaHitTestMinimumThreshold above 0 makes pointer hits
// need that much sprite alpha under the point.
class Image : public Graphic, public ILayoutElement
{
public:
    const std::shared_ptr<Sprite>& GetSprite();
    void SetSprite(std::shared_ptr<Sprite> sprite);
    ImageType GetType() const { return _type; }
    void SetType(ImageType type);
    bool GetPreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);
    bool GetFillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fillCenter);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    int GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    // Clamped to 0..1; only a change marks the mesh dirty.
    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool GetFillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    float GetPixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);
    float GetAlphaHitTestMinimumThreshold() const { return _alphaHitTestMinimumThreshold; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { _alphaHitTestMinimumThreshold = threshold; }

    // Sprite pixels per UI unit: the sprite's own, over the canvas's reference, times the multiplier.
    float PixelsPerUnit();
    bool HasBorder();
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    std::shared_ptr<const UiTexture> MainTexture() const override;
    bool IsRaycastLocationValid(const Vector2& screenPoint, const IUiEventCamera* camera) const override;

    float MinWidth() override;
    float PreferredWidth() override;
    float MinHeight() override;
    float PreferredHeight() override;

    void Serialize(Archive& archive) override;

protected:
    void OnPopulateMesh(UiMesh& mesh) override;

private:
    Rect DrawingRect(const Rect& rect) const;
    Vector4 AdjustedBorders(Vector4 border, const Rect& rect) const;
    void PopulateSimple(UiMesh& mesh, const Rect& rect);
    void PopulateSliced(UiMesh& mesh, const Rect& rect);
    void PopulateFilled(UiMesh& mesh, const Rect& rect);
    float PixelsPerUnitNoLoad() const;

    AssetPath _spriteAsset;
    std::shared_ptr<Sprite> _sprite;
    bool _spriteResolved = true;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    float _pixelsPerUnitMultiplier = 1.0f;
    float _alphaHitTestMinimumThreshold = 0.0f;
};

} // namespace Engine
