#pragma once
// A component that sizes or places rectangles during a layout pass (layout groups place their
// children, size fitters size their own rectangle). Width is set for the whole tree before height,
// so heights may depend on the widths just set. Main thread only.

namespace Engine
{

class ILayoutController
{
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Fitters size their own rectangle and run before the groups on the same object.
    virtual bool ControlsOwnSize() const { return false; }
};

} // namespace Engine
