#pragma once
// Base of components that place their object's active children (those with a RectTransform and no
// ignoring LayoutElement) inside its rectangle minus padding, aligned by childAlignment when they
// do not fill it. It also reports the space its children need, so parents and size fitters can
// use it. Runs in the canvas's layout pass. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/layout/ILayoutController.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/RectOffset.h"

#include <vector>

namespace Engine
{

class RectTransform;

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController
{
public:
    const RectOffset& GetPadding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { _padding = padding; }
    TextAnchor GetChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }

    float MinWidth() override { return _totalMin[0]; }
    float PreferredWidth() override { return _totalPreferred[0]; }
    float FlexibleWidth() override { return _totalFlexible[0]; }
    float MinHeight() override { return _totalMin[1]; }
    float PreferredHeight() override { return _totalPreferred[1]; }
    float FlexibleHeight() override { return _totalFlexible[1]; }

    void Serialize(Archive& archive) override;

protected:
    // The children the group places, in sibling order.
    const std::vector<RectTransform*>& RectChildren();
    RectTransform& OwnRect() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float TotalMin(int axis) const { return _totalMin[axis]; }
    float TotalPreferred(int axis) const { return _totalPreferred[axis]; }
    float TotalFlexible(int axis) const { return _totalFlexible[axis]; }
    // Alignment along an axis: 0 start (left or top), 0.5 centre, 1 end.
    float AlignmentOnAxis(int axis) const;
    // Where content of `requiredSpace` (without padding) starts along the axis, from the start edge.
    float StartOffset(int axis, float requiredSpace);
    // Places a child from the left (axis 0) or top (axis 1) edge; a negative size keeps its own.
    void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1.0f);

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;

private:
    std::vector<RectTransform*> _children;
    float _totalMin[2] = {0.0f, 0.0f};
    float _totalPreferred[2] = {0.0f, 0.0f};
    float _totalFlexible[2] = {0.0f, 0.0f};
};

} // namespace Engine
