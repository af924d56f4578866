#pragma once
// One culling pass's view of the instanced draw groups (a camera's, or a shadow map's): what each
// group's callback filled, and the pass's visible-instance and indirect-argument buffers the draws
// read. Kept by the RenderSystem per camera being rendered and by the shadow pass, and reused every
// frame (lengths cleared, capacities kept; the buffers grow only when a pass needs more).
// Main thread.

#include "engine/jobs/JobHandle.h"
#include "engine/render/InstancedDrawGroup.h"
#include "engine/render/assets/PropertySheet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class GraphicsBuffer;

struct DrawGroupPass
{
    struct Entry
    {
        InstancedDrawGroup* Group = nullptr;
        DrawGroupCullingOutput Output;
        // Where the group's commands and visible instances start in the pass's buffers.
        uint32_t FirstArgument = 0;
        uint32_t FirstVisible = 0;
    };
    DrawGroupCullingContext Context;
    // The first `Count` are this pass's groups that were culled.
    std::vector<Entry> Entries;
    size_t Count = 0;
    std::vector<JobHandle> Jobs;
    // The pass's buffers, and their contents before the upload.
    std::shared_ptr<GraphicsBuffer> Visible;
    std::shared_ptr<GraphicsBuffer> Arguments;
    std::vector<uint32_t> VisibleWords;
    std::vector<uint32_t> ArgumentWords;
    // Binding values of the two storage blocks the draws read.
    PropertyValue VisibleValue;
    PropertyValue BatchValue;
    // A range's command order when it is sorted by position.
    std::vector<uint32_t> Order;
    std::vector<uint32_t> OrderScratch;

    // Commands in the pass, summed over its groups.
    size_t CommandCount() const
    {
        size_t n = 0;
        for (size_t i = 0; i < Count; ++i)
            n += Entries[i].Output.Commands.size();
        return n;
    }
};

} // namespace Engine
