#pragma once
// The generation table behind Ref<T> and InterfaceRef<I>: every engine object owns a slot while it lives,
// and a reference remembers the slot and the generation it saw. Ending an object's life moves its slot to
// the next generation, so every reference to it reads dead at once, and the slot is reused by a later
// object with a new generation. Copying a reference writes nothing shared (a weak pointer's copy is an
// atomic count on the object's control block, which worker threads filling query results with
// references to the same few colliders fought over).
//
// A slot is taken and ended by its object (made on the main thread); IsAlive may be read from any thread. Chunks are
// never freed, so a reference read on a worker while the main thread creates objects never touches freed memory.

#include <atomic>
#include <cstdint>

namespace Engine::Detail
{

struct LifeId
{
    uint32_t slot = 0;
    // 0: no life (never had one, or ended); live generations are never 0.
    uint32_t generation = 0;
};

class LifeTable
{
public:
    static constexpr uint32_t ChunkBits = 12;
    static constexpr uint32_t ChunkSize = 1u << ChunkBits;
    static constexpr uint32_t MaxChunks = 1u << 14;

    static bool IsAlive(LifeId id)
    {
        if (id.generation == 0)
            return false;
        const std::atomic<uint32_t>* chunk = _chunks[id.slot >> ChunkBits].load(std::memory_order_acquire);
        return chunk != nullptr && chunk[id.slot & (ChunkSize - 1)].load(std::memory_order_relaxed) == id.generation;
    }

    // A free slot (a reused one first) and its current generation.
    static LifeId Acquire();
    // Moves the slot to its next generation: references to `id` read dead. By the slot's owner only.
    static void End(LifeId id);
    // Gives the slot back for reuse once its owner is gone (after End).
    static void Release(uint32_t slot);
    // How many lives have ended so far: while it stays the same, every reference alive when it was read
    // still is, so a holder of many references can skip looking at each of them.
    static uint64_t EndedCount() { return _ended.load(std::memory_order_acquire); }

private:
    static std::atomic<std::atomic<uint32_t>*> _chunks[MaxChunks];
    static std::atomic<uint64_t> _ended;
};

} // namespace Engine::Detail
