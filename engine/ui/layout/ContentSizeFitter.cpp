/*
 * Resizes the object's own rectangle, one axis per call, to a size that LayoutUtility works out
 * from its layout elements. The sizes are read and not calculated here, so the elements' input for
 * an axis has to be calculated before Fit runs for it.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ContentSizeFitter)

std::span<const std::pair<FitMode, const char*>> EnumNames(FitMode)
{
    // Static, because the returned span only points at the array.
    static constexpr std::pair<FitMode, const char*> names[] = {
        {FitMode::Unconstrained, "Unconstrained"},
        {FitMode::MinSize, "MinSize"},
        {FitMode::PreferredSize, "PreferredSize"},
    };
    return names;
}

void ContentSizeFitter::Fit(int axis)
{
    FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    // An unconstrained axis returns before the rectangle is touched, so a size set by hand or by a
    // parent group stays.
    if (mode == FitMode::Unconstrained)
        return;
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr)
        return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                          : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::Serialize(Archive& archive)
{
    archive.Field("horizontalFit", _horizontalFit);
    archive.Field("verticalFit", _verticalFit);
}

} // namespace Engine
