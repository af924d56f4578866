#pragma once
// What a UI element tells layout groups and size fitters about its size (UI units, per axis):
// minimum, preferred and flexible (share of spare space). Main thread only.

namespace Engine
{

// Among several on one object the highest priority answers; a negative value means "no opinion"
// and lets a lower-priority element answer. CalculateLayoutInput* run before the values are read,
// width first.
class ILayoutElement
{
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() { return 0.0f; }
    virtual float PreferredWidth() { return 0.0f; }
    virtual float FlexibleWidth() { return -1.0f; }
    virtual float MinHeight() { return 0.0f; }
    virtual float PreferredHeight() { return 0.0f; }
    virtual float FlexibleHeight() { return -1.0f; }
    virtual int LayoutPriority() { return 0; }
};

} // namespace Engine
