#pragma once
// Growable list of borrowed elements that know their own slot: membership tests and removal are O(1).
// Removal moves the last member into the hole and returns the slot, so the owner can apply the same swap-back
// to the job arrays it mirrors slot for slot. The owner keeps members alive; main thread only (not locked).

#include "GeneralTools/StaticList/IStaticListElement.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <concepts>
#include <vector>

template <typename T>
requires std::derived_from<T, IStaticListElement>
class StaticList
{
public:
    // Every owner passes its own capacity; a capacity of 0 refuses every Add.
    explicit StaticList(int initialCapacity)
    {
        if (initialCapacity < 0)
        {
            Engine::Log::Error("[StaticList] Negative capacity {} taken as 0", initialCapacity);
            initialCapacity = 0;
        }
        _array.assign(static_cast<size_t>(initialCapacity), nullptr);
    }

    int Length() const { return _length; }
    int Capacity() const { return static_cast<int>(_array.size()); }

    // Raw slot access, checked against the capacity only: slots from Length() up hold leftovers
    // (removed elements, or second references to members moved down) that may no longer be alive.
    // Outside the capacity: logged, nullptr.
    T* operator[](int index) const
    {
        if (!InCapacity(index))
            return nullptr;
        return _array[static_cast<size_t>(index)];
    }
    // Writes a slot without telling the element anything.
    void Set(int index, T* value)
    {
        if (InCapacity(index))
            _array[static_cast<size_t>(index)] = value;
    }

    // Appends without checking for an earlier entry of the same element; the element then reads
    // the new slot. Doubles the capacity once the list is full, so a free slot always follows the members.
    void Add(T* item)
    {
        if (item == nullptr)
        {
            Engine::Log::Error("[StaticList] Add of a null element ignored");
            return;
        }
        if (_length >= Capacity())
        {
            Engine::Log::Error("[StaticList] Add refused: the list has capacity {}", Capacity());
            return;
        }
        _array[static_cast<size_t>(_length)] = item;
        item->SetElementIndex(_length);
        item->SetAddedToList(true);
        ++_length;
        if (_length >= Capacity())
            _array.resize(_array.size() * 2, nullptr);
    }

    // Removes a member by its stored slot and returns that slot, or -1 (nothing changed) when the element
    // is not a member. An element whose stored slot does not hold it (it reads as a member of a list that
    // was cleared since) is not a member either.
    int RemoveSwapBack(T* element)
    {
        if (element == nullptr || !element->AddedToList())
            return -1;
        int index = element->ElementIndex();
        if (index < 0 || index >= _length || _array[static_cast<size_t>(index)] != element)
        {
            Engine::Log::Warning("[StaticList] Removal of an element that is not in its slot {} ignored", index);
            return -1;
        }
        element->SetAddedToList(false);
        MoveLastInto(index);
        return index;
    }

    // Removes whatever member is in slot `rawElementIndex` and returns the slot; -1 (nothing changed)
    // for a slot that holds no member.
    int RemoveSwapBack(int rawElementIndex)
    {
        if (rawElementIndex < 0 || rawElementIndex >= _length)
        {
            Engine::Log::Warning("[StaticList] Removal of slot {} ignored: the list has {} members", rawElementIndex,
                                 _length);
            return -1;
        }
        T* removed = _array[static_cast<size_t>(rawElementIndex)];
        if (removed != nullptr)
            removed->SetAddedToList(false);
        MoveLastInto(rawElementIndex);
        return rawElementIndex;
    }

    // Sorts the members (not the leftover slots) with `less` on the elements and renumbers them.
    // The order of equal elements is unspecified; owners reorder their mirrored arrays themselves.
    template <typename Less> void Sort(Less less)
    {
        // Empty slots (written through Set) go last.
        std::sort(_array.begin(), _array.begin() + _length,
                  [&](const T* a, const T* b)
                  {
                      if (a == nullptr || b == nullptr)
                          return a != nullptr;
                      return less(*a, *b);
                  });
        for (int i = 0; i < _length; ++i)
            if (T* element = _array[static_cast<size_t>(i)])
                element->SetElementIndex(i);
    }

    // Forgets the members without telling them: they keep reading as members with their old slots
    // until they are added again.
    void Clear() { _length = 0; }

    // Enumerates the members only, slot 0 to Length() - 1. Adding or removing while enumerating is not allowed.
    T* const* begin() const { return _array.data(); }
    T* const* end() const { return _array.data() + _length; }

private:
    bool InCapacity(int index) const
    {
        if (index >= 0 && index < Capacity())
            return true;
        Engine::Log::Error("[StaticList] Slot {} is outside the capacity {}", index, Capacity());
        return false;
    }

    void MoveLastInto(int index)
    {
        T* last = _array[static_cast<size_t>(_length - 1)];
        _array[static_cast<size_t>(index)] = last;
        if (last != nullptr)
            last->SetElementIndex(index);
        --_length;
    }

    std::vector<T*> _array;
    int _length = 0;
};
