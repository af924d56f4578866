#pragma once
// Process-wide pool of released native lists of T, handed out oldest first, so that owners that add and
// remove per-element lists at run time stop allocating once the pool is warm. A claimed list belongs to
// the caller until it releases it; the pool never sees it in between. Main thread only (not locked).

#include "engine/jobs/NativeList.h"

#include <deque>

template <typename T> class NativeListPool
{
public:
    // A pooled list, or a new one with room for `lenght` elements when the pool is empty. A reused list
    // keeps the capacity and allocator it was made with.
    static Engine::NativeList<T> ClaimArray(int lenght, Engine::Allocator allocator)
    {
        if (Queue().empty())
            CreateArray(lenght, allocator);
        Engine::NativeList<T> list = Queue().front();
        Queue().pop_front();
        return list;
    }
    // Empties the list (keeping its storage) and puts it at the back of the queue.
    static void ReleaseArray(Engine::NativeList<T> array)
    {
        array.Clear();
        Queue().push_back(array);
    }
    // Frees every pooled list; lists claimed and not released are not the pool's.
    static void DisposeAll()
    {
        for (Engine::NativeList<T>& list : Queue())
            if (list.IsCreated())
                list.Dispose();
        Queue().clear();
    }

private:
    static void CreateArray(int lenght, Engine::Allocator allocator)
    {
        Queue().push_back(Engine::NativeList<T>(lenght, allocator));
    }
    static std::deque<Engine::NativeList<T>>& Queue()
    {
        static std::deque<Engine::NativeList<T>> pooledArrays;
        return pooledArrays;
    }
};
