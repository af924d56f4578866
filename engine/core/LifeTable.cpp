#include "engine/core/LifeTable.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace Engine::Detail
{

std::atomic<std::atomic<uint32_t>*> LifeTable::_chunks[LifeTable::MaxChunks];
std::atomic<uint64_t> LifeTable::_ended{0};

namespace
{
// Slots handed out so far and the slots given back, under one lock: objects are made on the main thread,
// but an owner may let one go elsewhere. Never destroyed, so objects outliving static destruction still
// give their slots back.
struct Slots
{
    std::mutex mutex;
    uint32_t count = 0;
    std::vector<uint32_t> free;
};

Slots& TheSlots()
{
    static auto* slots = new Slots;
    return *slots;
}
} // namespace

LifeId LifeTable::Acquire()
{
    Slots& slots = TheSlots();
    const std::lock_guard lock(slots.mutex);
    uint32_t slot = 0;
    if (!slots.free.empty())
    {
        slot = slots.free.back();
        slots.free.pop_back();
    }
    else
    {
        slot = slots.count++;
        const uint32_t chunkIndex = slot >> ChunkBits;
        if (chunkIndex >= MaxChunks)
            std::abort(); // 67 million live objects: nothing else would survive this either
        if (_chunks[chunkIndex].load(std::memory_order_relaxed) == nullptr)
        {
            auto* chunk = new std::atomic<uint32_t>[ChunkSize];
            for (uint32_t i = 0; i < ChunkSize; ++i)
                chunk[i].store(1, std::memory_order_relaxed);
            _chunks[chunkIndex].store(chunk, std::memory_order_release);
        }
    }
    const std::atomic<uint32_t>* chunk = _chunks[slot >> ChunkBits].load(std::memory_order_relaxed);
    return {slot, chunk[slot & (ChunkSize - 1)].load(std::memory_order_relaxed)};
}

void LifeTable::End(LifeId id)
{
    if (id.generation == 0)
        return;
    std::atomic<uint32_t>& generation =
        _chunks[id.slot >> ChunkBits].load(std::memory_order_relaxed)[id.slot & (ChunkSize - 1)];
    uint32_t next = generation.load(std::memory_order_relaxed) + 1;
    if (next == 0)
        next = 1;
    generation.store(next, std::memory_order_release);
    _ended.fetch_add(1, std::memory_order_acq_rel);
}

void LifeTable::Release(uint32_t slot)
{
    Slots& slots = TheSlots();
    const std::lock_guard lock(slots.mutex);
    slots.free.push_back(slot);
}

} // namespace Engine::Detail
