#pragma once
// Process-wide pool of released native hash sets of T, handed out oldest first (see NativeListPool).
// Main thread only (not locked).

#include "engine/jobs/NativeHashSet.h"

#include <deque>

template <typename T> class NativeHashSetPool
{
public:
    // A pooled set, or a new one sized for `lenght` entries when the pool is empty.
    static Engine::NativeHashSet<T> ClaimArray(int lenght, Engine::Allocator allocator)
    {
        if (Queue().empty())
            CreateArray(lenght, allocator);
        Engine::NativeHashSet<T> set = Queue().front();
        Queue().pop_front();
        return set;
    }
    // Empties the set (keeping its buckets) and puts it at the back of the queue.
    static void ReleaseArray(Engine::NativeHashSet<T> array)
    {
        array.Clear();
        Queue().push_back(array);
    }
    static void DisposeAll()
    {
        for (Engine::NativeHashSet<T>& set : Queue())
            if (set.IsCreated())
                set.Dispose();
        Queue().clear();
    }

private:
    static void CreateArray(int lenght, Engine::Allocator allocator)
    {
        Queue().push_back(Engine::NativeHashSet<T>(lenght, allocator));
    }
    static std::deque<Engine::NativeHashSet<T>>& Queue()
    {
        static std::deque<Engine::NativeHashSet<T>> pooledArrays;
        return pooledArrays;
    }
};
