#pragma once
// A fixed ring of pooled objects handed out in turn, oldest first: taking the head moves it to the tail, as a
// dequeue and an enqueue would, without allocating. Holds Refs, so an object destroyed with its scene reads
// null and is passed over. Used by the weapons' pools; main thread only.

#include "engine/core/Ref.h"

#include <cstddef>
#include <vector>

template <typename T> class Ring
{
public:
    Ring() = default;
    explicit Ring(std::vector<Engine::Ref<T>> items) : _items(std::move(items)) {}

    size_t Size() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    // The head, without taking it.
    T* Front() const { return _items.empty() ? nullptr : _items[_head].Get(); }
    // Takes the head and moves it to the tail; null when the ring is empty or its head was destroyed.
    T* Next()
    {
        if (_items.empty())
            return nullptr;
        T* item = _items[_head].Get();
        _head = (_head + 1) % _items.size();
        return item;
    }
    // Takes live objects in turn until one is found; null when none is left.
    T* NextLive()
    {
        for (size_t i = 0; i < _items.size(); ++i)
            if (T* item = Next())
                return item;
        return nullptr;
    }
    // The objects from head to tail.
    std::vector<T*> InOrder() const
    {
        std::vector<T*> order;
        for (size_t i = 0; i < _items.size(); ++i)
            order.push_back(_items[(_head + i) % _items.size()].Get());
        return order;
    }

private:
    std::vector<Engine::Ref<T>> _items;
    size_t _head = 0;
};
