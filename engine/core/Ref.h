#pragma once
// A weak reference to an engine object that reads false once the object is destroyed.
// Hold this, not a raw pointer, across frames. Made, copied and read on any thread (copying writes
// nothing shared); the object itself is destroyed on the main thread.

#include "engine/core/LifeTable.h"

#include <cstddef>
#include <type_traits>

namespace Engine
{

template <typename T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object)
    {
        if (object != nullptr)
            _life = object->LifeId();
    }
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get()))
    {
    }

    T* Get() const { return _object != nullptr && Detail::LifeTable::IsAlive(_life) ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Two refs are equal when they name the same object; two dead refs are equal to null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    void Reset()
    {
        _object = nullptr;
        _life = {};
    }

private:
    T* _object = nullptr;
    Detail::LifeId _life;
};

} // namespace Engine
