#pragma once
// Runs the layout pass over a UI subtree: layout inputs bottom-up (children before parents), then
// controllers top-down (size fitters before groups), first for widths and then for heights. The
// canvas runs it for its tree at every update; screens call ForceRebuildLayoutImmediate when they
// need positions at once. Main thread only.

namespace Engine
{

class RectTransform;

class LayoutRebuilder
{
public:
    static void RebuildTree(RectTransform& root);
    static void ForceRebuildLayoutImmediate(RectTransform& root) { RebuildTree(root); }
};

} // namespace Engine
