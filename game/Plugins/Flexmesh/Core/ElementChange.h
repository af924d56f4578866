#pragma once
// A queued registration or removal of a GPU-skinned renderer, and the order the queue keeps: the queue is
// consumed from its end, so every removal is applied before any addition, removals from the highest slot
// down. A swap-back removal then only ever moves a renderer that is not itself waiting to leave.

#include <cstdint>

namespace VLM::Flexmesh
{

class FlexmeshRenderer;

enum class ElementOperationType
{
    Add = 0,
    Remove = 1,
};

struct ElementChange
{
    ElementOperationType OperationType = ElementOperationType::Add;
    // Removal: the renderer's slot. Addition: the renderer count when queued, then the slot it gets.
    int32_t Index = 0;
    FlexmeshRenderer* Element = nullptr;
};

struct ElementChangeComparer
{
    // Additions before removals; removals by slot ascending, additions by index descending.
    int Compare(const ElementChange& x, const ElementChange& y) const
    {
        if (x.OperationType != y.OperationType)
            return x.OperationType == ElementOperationType::Add ? -1 : 1;
        if (x.Index == y.Index)
            return 0;
        if (x.OperationType == ElementOperationType::Remove)
            return x.Index < y.Index ? -1 : 1;
        return x.Index > y.Index ? -1 : 1;
    }
};

} // namespace VLM::Flexmesh
