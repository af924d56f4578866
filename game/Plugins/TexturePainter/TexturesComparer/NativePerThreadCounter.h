#pragma once
// A counter that job workers add to without atomics: 128 slots, one per possible thread (the job
// system's ThreadIndex), each on a cache line of its own, summed when read. Allocated for the life of
// its owner, which reads Count only after the jobs writing it completed. Concurrent is the job-side view.

#include <cstdint>
#include <memory>

namespace Velmora::TexturePainter
{

class NativePerThreadCounter
{
public:
    static constexpr int SlotCount = 128;
    static constexpr int SlotStride = 16; // ints: 64 bytes

    NativePerThreadCounter();

    class Concurrent
    {
    public:
        explicit Concurrent(int32_t* slots) : _slots(slots) {}
        // Adds to the running thread's slot.
        void Increment() const { Add(1); }
        void Add(int32_t value) const;

    private:
        int32_t* _slots;
    };

    Concurrent AsConcurrent() { return Concurrent(_slots.get()); }
    int64_t Count() const;
    // Zeroes every slot and stores `value` in the first.
    void SetCount(int32_t value);
    bool IsCreated() const { return _slots != nullptr; }
    void Dispose() { _slots.reset(); }

private:
    struct AlignedFree
    {
        void operator()(int32_t* p) const;
    };
    std::unique_ptr<int32_t[], AlignedFree> _slots;
};

} // namespace Velmora::TexturePainter
