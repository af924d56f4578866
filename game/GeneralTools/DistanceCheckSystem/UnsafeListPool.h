#pragma once
// Process-wide pool of released plain growable lists of T (the per-area result lists the k-d tree query
// job fills), handed out oldest first (see NativeListPool). A list is a value that owns its storage:
// release the value you hold last, moved in, not an older copy. Main thread only (not locked).

#include "engine/jobs/Allocator.h"

#include <deque>
#include <vector>

template <typename T> class UnsafeListPool
{
public:
    // A pooled list, or a new one with room for `lenght` elements when the pool is empty. A reused list
    // keeps the capacity it had. Plain lists take their memory from the heap whatever `allocator` says.
    static std::vector<T> ClaimArray(int lenght, Engine::Allocator allocator)
    {
        if (Queue().empty())
            CreateArray(lenght, allocator);
        std::vector<T> list = std::move(Queue().front());
        Queue().pop_front();
        return list;
    }
    static void ReleaseArray(std::vector<T>&& array)
    {
        array.clear();
        Queue().push_back(std::move(array));
    }
    static void DisposeAll() { Queue().clear(); }

private:
    static void CreateArray(int lenght, Engine::Allocator /*allocator*/)
    {
        std::vector<T> list;
        list.reserve(static_cast<size_t>(lenght > 0 ? lenght : 0));
        Queue().push_back(std::move(list));
    }
    static std::deque<std::vector<T>>& Queue()
    {
        static std::deque<std::vector<T>> pooledArrays;
        return pooledArrays;
    }
};
