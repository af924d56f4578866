#pragma once
// Orders outline components by outline group, ascending. Pure.

#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"

namespace Velmora::Rimtrace
{

struct OutlineRenderersComparer
{
    static int Compare(const OutlineRenderer& x, const OutlineRenderer& y)
    {
        return x.OutlineGroup() < y.OutlineGroup() ? -1 : x.OutlineGroup() > y.OutlineGroup() ? 1 : 0;
    }
    bool operator()(const OutlineRenderer& x, const OutlineRenderer& y) const { return Compare(x, y) < 0; }
};

} // namespace Velmora::Rimtrace
