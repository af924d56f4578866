/*
 * Does the arithmetic for rows and columns, with one pair of methods serving both axes of both
 * directions. CalcAlongAxis adds up what the children need and stores the totals;
 * SetChildrenAlongAxis later compares those totals with the real size and places the children. The
 * totals for an axis must therefore be stored before its children are placed. Both methods get
 * child sizes from ChildSizes, so measuring and placing follow the same rules.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include "engine/serialization/Archive.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>

namespace Engine
{

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand,
                                                 float& min, float& preferred, float& flexible)
{
    // A child whose size is not controlled counts with its current size as both minimum and
    // preferred, so it never shrinks here.
    if (!controlSize)
    {
        min = child.GetSizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    }
    else
    {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the share to at least 1 but keeps larger ones, so a child with flexible 3 still gets
    // three times the space of a plain one.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    // True when the axis crosses the stacking direction: a row (isVertical false) on axis 1, or a
    // column on axis 0.
    const bool alongOtherAxis = isVertical != (axis == 1);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    const auto& children = RectChildren();
    for (RectTransform* child : children)
    {
        float min, preferred, flexible;
        ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis)
        {
            // Across the stack the largest child decides: heights 30 and 50 with padding 10 give
            // 60.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        }
        else
        {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty())
    {
        // The loop adds spacing after each child, so the last one is taken back. Three children of
        // 20 with spacing 5 and padding 10 give 85, then 80.
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeps preferred from falling below minimum, so the interpolation range in
    // SetChildrenAlongAxis is never negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    const float size = OwnRect().GetRect().Size()[axis];
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    const auto& children = RectChildren();
    if (alongOtherAxis)
    {
        const float innerSize = size - padding;
        for (RectTransform* child : children)
        {
            float min, preferred, flexible;
            ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child may fill the inner size, others stop at preferred, and none goes
            // below its minimum. With size 100, padding 20, minimum 10 and preferred 40, the
            // result is 40, or 80 if flexible. The inner max keeps the upper bound from dropping
            // under the lower one, which std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0.0f ? size : preferred));
            float start = StartOffset(axis, required);
            if (controlSize)
                SetChildAlongAxis(*child, axis, start, required);
            else
                SetChildAlongAxis(*child, axis, start + (required - child->GetSizeDelta()[axis]) * alignment);
        }
        return;
    }

    float position = axis == 0 ? _padding.Left : _padding.Top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0.0f)
    {
        // Nobody takes the surplus, so the whole block is moved by the alignment. Padding is
        // subtracted because StartOffset adds it again.
        if (TotalFlexible(axis) == 0.0f)
            position = StartOffset(axis, TotalPreferred(axis) - padding);
        else if (TotalFlexible(axis) > 0.0f)
            flexibleMultiplier = surplus / TotalFlexible(axis);
    }
    float minMaxLerp = 0.0f;
    // Below the preferred total, all children shrink by the same fraction of their range. Size 150
    // between totals 100 and 200 gives 0.5, so a child with 40 and 80 gets 60. The test avoids
    // dividing by zero when the totals are equal.
    if (TotalMin(axis) != TotalPreferred(axis))
        minMaxLerp = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    for (RectTransform* child : children)
    {
        float min, preferred, flexible;
        ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize)
            SetChildAlongAxis(*child, axis, position, childSize);
        else
            SetChildAlongAxis(*child, axis, position + (childSize - child->GetSizeDelta()[axis]) * alignment);
        position += childSize + _spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Serialize(Archive& archive)
{
    LayoutGroup::Serialize(archive);
    archive.Field("spacing", _spacing);
    archive.Field("childControlWidth", _childControlWidth);
    archive.Field("childControlHeight", _childControlHeight);
    archive.Field("childForceExpandWidth", _childForceExpandWidth);
    archive.Field("childForceExpandHeight", _childForceExpandHeight);
}

} // namespace Engine
