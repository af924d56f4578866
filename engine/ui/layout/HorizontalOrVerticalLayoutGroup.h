#pragma once
// Places children in a row (horizontal) or column (vertical, from the top) with spacing between
// them. With childControlWidth/Height the group sets the children's sizes from their layout sizes
// (minimum, preferred, then flexible shares of spare space); with childForceExpand the children
// take the spare space (a child whose size is not controlled just gets a wider cell). Main thread only.

#include "engine/ui/layout/LayoutGroup.h"

namespace Engine
{

class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float GetSpacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    bool GetChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool value) { _childControlWidth = value; }
    bool GetChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool value) { _childControlHeight = value; }
    bool GetChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { _childForceExpandWidth = value; }
    bool GetChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { _childForceExpandHeight = value; }

    void Serialize(Archive& archive) override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float _spacing = 0.0f;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;

private:
    void ChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                    float& flexible);
};

} // namespace Engine
