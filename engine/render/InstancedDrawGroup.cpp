/*
 * Hands out integer handles for the meshes, materials and batches of a draw group, and forwards
 * each culling pass to the group's callback. The three kinds share one slot scheme: freeing a slot
 * changes its generation and puts it on a free list, and lookups compare generations, so a freed
 * handle reads as null. Slots hold shared references, which keep an item alive while it is
 * registered. The group is listed in the render world from its constructor to its destructor,
 * unless the world goes first.
 */
#include "engine/render/InstancedDrawGroup.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/render/InstancedDrawGroupInternals.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Shader.h"

#include <algorithm>

namespace Engine
{

namespace
{
using Impl = InstancedDrawGroup::Impl;

// Reuses the most recently freed slot before growing the table. The index is stored plus one, so
// the low 20 bits of a handle are never 0: slot 4 in generation 3 gives 0x00300005.
template <typename T>
uint32_t TakeSlot(std::vector<Impl::Slot<T>>& slots, std::vector<uint32_t>& free, std::shared_ptr<T> item)
{
    uint32_t index = 0;
    if (!free.empty())
    {
        index = free.back();
        free.pop_back();
    }
    else
    {
        // The largest index, 1048574, still fits in 20 bits after adding one; the next would spill
        // into the generation.
        if (slots.size() >= Impl::SlotMask)
        {
            Log::Error("[InstancedDrawGroup] more than {} handles of one kind: refused", Impl::SlotMask);
            return 0;
        }
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].Item = std::move(item);
    return (slots[index].Generation << Impl::SlotBits) | (index + 1u);
}

// A stale or zero handle finds nothing and is ignored, so freeing twice cannot list an index
// twice.
template <typename T> void FreeSlot(std::vector<Impl::Slot<T>>& slots, std::vector<uint32_t>& free, uint32_t id)
{
    if (Impl::Find(slots, id) == nullptr)
        return;
    uint32_t index = (id & Impl::SlotMask) - 1u;
    slots[index].Item.reset();
    // The next holder of the slot gets other handles; 0 is never a generation.
    slots[index].Generation = slots[index].Generation >= Impl::MaxGeneration ? 1u : slots[index].Generation + 1u;
    free.push_back(index);
}

// Linear search by address. Callers pass a non-null item, so freed slots, which hold null, do not
// match.
template <typename T> uint32_t FindRegistered(const std::vector<Impl::Slot<T>>& slots, const T* item)
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Item.get() == item)
            return (slots[i].Generation << Impl::SlotBits) | static_cast<uint32_t>(i + 1);
    return 0;
}
} // namespace

const DrawGroupShaderIds& DrawGroupShaderIds::Get()
{
    // The values follow the field order of the struct; reordering one without the other would swap
    // ids silently.
    static const DrawGroupShaderIds ids{Shader::PropertyToID("_ObjectToWorld"), Shader::PropertyToID("_WorldToObject"),
                                        Shader::PropertyToID("_DrawGroupInstanceData"),
                                        Shader::PropertyToID("_DrawGroupVisibleInstances"),
                                        Shader::PropertyToID("_DrawGroupVisibleOffset")};
    return ids;
}

bool InstancedDrawGroup::Impl::FirstWarning(uint32_t kind, uint32_t id)
{
    // Kind 2 with handle 0x00100001 gives 0x0000000200100001, so another kind of fault on the same
    // handle is still reported.
    uint64_t key = (static_cast<uint64_t>(kind) << 32) | id;
    if (std::find(Warned.begin(), Warned.end(), key) != Warned.end())
        return false;
    Warned.push_back(key);
    return true;
}

InstancedDrawGroup::InstancedDrawGroup(RenderWorld& world, CullingCallback onPerformCulling)
    : _world(world), _onPerformCulling(std::move(onPerformCulling)), _impl(std::make_unique<Impl>())
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _world.Register(*this);
}

InstancedDrawGroup::~InstancedDrawGroup()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Once the world has gone, the reference no longer names a live object and must not be used.
    if (!_impl->WorldGone)
        _world.Unregister(*this);
}

DrawGroupMeshId InstancedDrawGroup::RegisterMesh(std::shared_ptr<Mesh> mesh)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!mesh)
    {
        Log::Error("[InstancedDrawGroup] no mesh to register");
        return 0;
    }
    // Repeated registrations are not counted: a single unregister ends the handle for everyone who
    // shares it.
    if (DrawGroupMeshId id = FindRegistered(_impl->Meshes, mesh.get()))
        return id;
    return TakeSlot(_impl->Meshes, _impl->FreeMeshes, std::move(mesh));
}

void InstancedDrawGroup::UnregisterMesh(DrawGroupMeshId id)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    FreeSlot(_impl->Meshes, _impl->FreeMeshes, id);
}

DrawGroupMaterialId InstancedDrawGroup::RegisterMaterial(std::shared_ptr<Material> material)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!material)
    {
        Log::Error("[InstancedDrawGroup] no material to register");
        return 0;
    }
    if (DrawGroupMaterialId id = FindRegistered(_impl->Materials, material.get()))
        return id;
    return TakeSlot(_impl->Materials, _impl->FreeMaterials, std::move(material));
}

void InstancedDrawGroup::UnregisterMaterial(DrawGroupMaterialId id)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    FreeSlot(_impl->Materials, _impl->FreeMaterials, id);
}

DrawGroupBatchId InstancedDrawGroup::AddBatch(std::span<const DrawGroupProperty> metadata,
                                              std::shared_ptr<GraphicsBuffer> buffer, uint32_t offset)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!buffer)
    {
        Log::Error("[InstancedDrawGroup] a batch needs a buffer");
        return 0;
    }
    if (offset % 4 != 0)
    {
        Log::Error("[InstancedDrawGroup] batch offset {} is not a multiple of 4 bytes", offset);
        return 0;
    }
    auto batch = std::make_shared<Impl::Batch>();
    // Copied, so the caller's span need only last for this call.
    batch->Metadata.assign(metadata.begin(), metadata.end());
    batch->Buffer = std::move(buffer);
    batch->Offset = offset;
    for (const DrawGroupProperty& p : metadata)
    {
        // The per-instance flag is masked off first: 0x80000030 means byte 48. A misaligned
        // property is only reported, and the batch is still made.
        if ((p.Value & ~DrawGroupPerInstance) % 4 != 0)
            Log::Warning("[InstancedDrawGroup] property '{}' lies at byte {}, not on a 4-byte word",
                         Shader::IDToName(p.NameId), p.Value & ~DrawGroupPerInstance);
        // Entry i here belongs to entry i of Metadata, so both lists must grow together.
        batch->AddressIds.push_back(Shader::PropertyToID(Shader::IDToName(p.NameId) + "_Address"));
    }
    // Batches are not searched for duplicates: adding the same buffer twice gives two handles,
    // each removed separately.
    return TakeSlot(_impl->Batches, _impl->FreeBatches, std::move(batch));
}

void InstancedDrawGroup::RemoveBatch(DrawGroupBatchId id)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    FreeSlot(_impl->Batches, _impl->FreeBatches, id);
}

// The pointer is borrowed; unregistering may destroy the mesh if nobody else holds it.
Mesh* InstancedDrawGroup::GetRegisteredMesh(DrawGroupMeshId id) const
{
    return Impl::Find(_impl->Meshes, id);
}

Material* InstancedDrawGroup::GetRegisteredMaterial(DrawGroupMaterialId id) const
{
    return Impl::Find(_impl->Materials, id);
}

JobHandle InstancedDrawGroup::PerformCulling(const DrawGroupCullingContext& context, DrawGroupCullingOutput& output)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Without a callback the output stays as it was passed in, and the empty handle leaves nothing
    // to wait for.
    if (!_onPerformCulling)
        return {};
    return _onPerformCulling(*this, context, output);
}

} // namespace Engine
