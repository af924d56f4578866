/*
 * Turns a screen size into the canvas scale factor, either a fixed value or one derived from the
 * width and height ratios against the reference resolution. Loaded settings are brought back into
 * range in Serialize, because reading writes the fields without going through the setters.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(CanvasScaler)

std::span<const std::pair<CanvasScaleMode, const char*>> EnumNames(CanvasScaleMode)
{
    static constexpr std::pair<CanvasScaleMode, const char*> names[] = {
        {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
    };
    return names;
}

std::span<const std::pair<ScreenMatchMode, const char*>> EnumNames(ScreenMatchMode)
{
    static constexpr std::pair<ScreenMatchMode, const char*> names[] = {
        {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {ScreenMatchMode::Expand, "Expand"},
        {ScreenMatchMode::Shrink, "Shrink"},
    };
    return names;
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const
{
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize)
        return _scaleFactor;
    // A zero size would give a zero or infinite ratio, whose logarithm is not finite, so 1 is
    // returned instead.
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    // For example, 1920x1080 against 800x600 gives ratios of 2.4 and 1.8: expand returns 1.8,
    // shrink 2.4, and match at 0.5 about 2.08, the square root of their product.
    float widthRatio = screenSize.x / _referenceResolution.x;
    float heightRatio = screenSize.y / _referenceResolution.y;
    switch (_screenMatchMode)
    {
    case ScreenMatchMode::Expand:
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
    default:
    {
        // Blending in log space keeps the result symmetric: a screen twice as wide and half as
        // tall as the reference gives 1 at match 0.5.
        float logWidth = std::log2(widthRatio);
        float logHeight = std::log2(heightRatio);
        // The unclamped blend stays between the two ratios because the setter and Serialize both
        // keep the match value within 0 to 1.
        return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, _matchWidthOrHeight));
    }
    }
}

void CanvasScaler::Serialize(Archive& archive)
{
    archive.Field("uiScaleMode", _scaleMode);
    archive.Field("scaleFactor", _scaleFactor);
    archive.Field("referenceResolution", _referenceResolution);
    archive.Field("screenMatchMode", _screenMatchMode);
    archive.Field("matchWidthOrHeight", _matchWidthOrHeight);
    archive.Field("referencePixelsPerUnit", _referencePixelsPerUnit);
    if (archive.IsReading())
    {
        _matchWidthOrHeight = Mathf::Clamp01(_matchWidthOrHeight);
        // Checked here because constant mode returns this value as it is.
        if (_scaleFactor <= 0.0f)
        {
            Log::Warning("[CanvasScaler] scaleFactor {} is not positive; using 1", _scaleFactor);
            _scaleFactor = 1.0f;
        }
        if (_referencePixelsPerUnit <= 0.0f)
            _referencePixelsPerUnit = 100.0f;
    }
}

} // namespace Engine
