#pragma once
// A weak reference to an engine object that reads false once the object is destroyed.
// Hold this, not a raw pointer, across frames. Main thread only.

#include <memory>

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
            _life = object->LifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get()))
    {
    }

    T* Get() const { return _object != nullptr && !_life.expired() ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Two refs are equal when they name the same object; two dead refs are equal to null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    void Reset()
    {
        _object = nullptr;
        _life.reset();
    }

private:
    T* _object = nullptr;
    std::weak_ptr<void> _life;
};

} // namespace Engine
