#pragma once
// What an instanced draw group keeps of its meshes, materials and batches, as the render system reads
// it while it draws the group's commands. Handles carry a generation in their high bits, so a handle
// whose slot was freed and taken again reads as not registered. The renderer's own code; main thread.

#include "engine/render/InstancedDrawGroup.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class GraphicsBuffer;
class Material;
class Mesh;

struct InstancedDrawGroup::Impl
{
    static constexpr uint32_t SlotBits = 20;
    static constexpr uint32_t SlotMask = (1u << SlotBits) - 1u;
    static constexpr uint32_t MaxGeneration = (1u << (32 - SlotBits)) - 1u;

    template <typename T> struct Slot
    {
        std::shared_ptr<T> Item;
        uint32_t Generation = 1;
    };
    struct Batch
    {
        std::vector<DrawGroupProperty> Metadata;
        // Per property, the id of the uniform that takes its address ("<name>_Address").
        std::vector<int> AddressIds;
        std::shared_ptr<GraphicsBuffer> Buffer;
        uint32_t Offset = 0;
    };

    std::vector<Slot<Mesh>> Meshes;
    std::vector<Slot<Material>> Materials;
    std::vector<Slot<Batch>> Batches;
    std::vector<uint32_t> FreeMeshes;
    std::vector<uint32_t> FreeMaterials;
    std::vector<uint32_t> FreeBatches;
    // Handles a draw has already complained about (kind in the high word), so a bad command logs once.
    std::vector<uint64_t> Warned;
    // Set by the render world when it goes first (teardown order).
    bool WorldGone = false;

    // The slot a live handle names, or null.
    template <typename T> static T* Find(const std::vector<Slot<T>>& slots, uint32_t id)
    {
        uint32_t index = (id & SlotMask) - 1u;
        if ((id & SlotMask) == 0 || index >= slots.size() || slots[index].Generation != (id >> SlotBits))
            return nullptr;
        return slots[index].Item.get();
    }
    const Batch* FindBatch(DrawGroupBatchId id) const { return Find(Batches, id); }
    // True the first time a kind of fault is seen for a handle.
    bool FirstWarning(uint32_t kind, uint32_t id);
};

} // namespace Engine
