#pragma once
// Chooses the scale factor of the root canvas on its object: constant, or from the screen against a
// reference resolution. Read by its Canvas at every update; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <span>
#include <utility>

namespace Engine
{

enum class CanvasScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize,
};
std::span<const std::pair<CanvasScaleMode, const char*>> EnumNames(CanvasScaleMode);

enum class ScreenMatchMode
{
    MatchWidthOrHeight,
    Expand,
    Shrink,
};
std::span<const std::pair<ScreenMatchMode, const char*>> EnumNames(ScreenMatchMode);

// Match width or height blends the two axis ratios logarithmically by matchWidthOrHeight (0 follows
// the width, 1 the height); expand takes the smaller ratio (all of the reference fits), shrink the larger.
class CanvasScaler : public Behaviour
{
public:
    CanvasScaleMode GetScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    float GetScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor) { _scaleFactor = factor > 0.0f ? factor : 1.0f; }
    const Vector2& GetReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& pixels) { _referenceResolution = pixels; }
    ScreenMatchMode GetScreenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    float GetMatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = Mathf::Clamp01(match); }
    float GetReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }

    // The factor for a screen of `screenSize` pixels.
    float ComputeScaleFactor(const Vector2& screenSize) const;

    void Serialize(Archive& archive) override;

private:
    CanvasScaleMode _scaleMode = CanvasScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    Vector2 _referenceResolution{800.0f, 600.0f};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.0f;
    float _referencePixelsPerUnit = 100.0f;
};

} // namespace Engine
