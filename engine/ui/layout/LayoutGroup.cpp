/*
 * Holds what layout groups share: choosing the children, storing the measured totals and turning
 * alignment into offsets. A derived group stores its totals through SetLayoutInputForAxis, and the
 * same numbers then answer the ILayoutElement getters, which lets a group be measured like any
 * other element. Positions run from the left or top edge.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine
{

// Refills one member vector on each call and returns a reference to it, so another call on the
// same group overwrites the list a caller still holds.
const std::vector<RectTransform*>& LayoutGroup::RectChildren()
{
    _children.clear();
    Transform& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
    {
        GameObject& child = transform.GetChild(i)->GetGameObject();
        if (!child.ActiveSelf())
            continue;
        auto* rect = child.GetComponent<RectTransform>();
        if (rect != nullptr && !LayoutUtility::IgnoresLayout(*rect))
            _children.push_back(rect);
    }
    return _children;
}

RectTransform& LayoutGroup::OwnRect() const
{
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    // Adds the missing RectTransform, so even this const call can change the object's components.
    if (rect == nullptr)
        rect = GetGameObject().AddComponent<RectTransform>();
    return *rect;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    // The vertical fraction is flipped because positions on axis 1 are measured from the top.
    return axis == 0 ? HorizontalFraction(_childAlignment) : 1.0f - VerticalFraction(_childAlignment);
}

float LayoutGroup::StartOffset(int axis, float requiredSpace)
{
    float required = requiredSpace + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    float available = OwnRect().GetRect().Size()[axis];
    // Size 100, padding 10 on both sides and content 40 leave 40; centred, the content starts at
    // 10 + 20 = 30. Content that is too large makes this negative, and centre or end alignment
    // then starts it before the padding.
    float surplus = available - required;
    return (axis == 0 ? _padding.Left : _padding.Top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size)
{
    // Zero is a real size here; only a negative one falls back to the child's own.
    if (size < 0.0f)
        size = child.GetSizeDelta()[axis];
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                        size);
}

void LayoutGroup::Serialize(Archive& archive)
{
    archive.Field("padding", _padding);
    archive.Field("childAlignment", _childAlignment);
}

} // namespace Engine
