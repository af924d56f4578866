/*
 * Spreads one count over per-thread slots in a single aligned block, so that jobs add without
 * locking and the owner sums the slots afterwards.
 */
#include "Plugins/TexturePainter/TexturesComparer/NativePerThreadCounter.h"

#include "engine/jobs/JobSystem.h"

#include <cstring>
#include <new>

namespace Velmora::TexturePainter
{

namespace
{
// 4 * 128 * 16 = 8192 bytes.
constexpr size_t BlockBytes = sizeof(int32_t) * NativePerThreadCounter::SlotCount * NativePerThreadCounter::SlotStride;
constexpr std::align_val_t LineAlignment{64};
} // namespace

void NativePerThreadCounter::AlignedFree::operator()(int32_t* p) const
{
    ::operator delete[](p, LineAlignment);
}

NativePerThreadCounter::NativePerThreadCounter()
    : _slots(static_cast<int32_t*>(::operator new[](BlockBytes, LineAlignment)))
{
    // The raw allocation is uninitialised.
    std::memset(_slots.get(), 0, BlockBytes);
}

void NativePerThreadCounter::Concurrent::Add(int32_t value) const
{
    const int slot = Engine::JobSystem::ThreadIndex() % SlotCount;
    // Thread 3 writes element 48, the start of its own line.
    _slots[slot * SlotStride] += value;
}

int64_t NativePerThreadCounter::Count() const
{
    if (_slots == nullptr)
        return 0;
    // 64 bits wide, since 128 full int32_t slots would overflow 32.
    int64_t sum = 0;
    for (int i = 0; i < SlotCount; ++i)
        sum += _slots[i * SlotStride];
    return sum;
}

void NativePerThreadCounter::SetCount(int32_t value)
{
    if (_slots == nullptr)
        return;
    std::memset(_slots.get(), 0, BlockBytes);
    _slots[0] = value;
}

} // namespace Velmora::TexturePainter
