#pragma once
// A reference to a service held through one of its interfaces, which reads false once the object behind it
// is destroyed when that object is an engine object (a component bound into a container, say); a plain
// service object is taken to outlive its users. Hold this for injected interfaces that scene objects may
// implement, so teardown order never leaves a dangling pointer. Main thread only.

#include "engine/core/Object.h"

namespace Engine
{

template <typename I> class InterfaceRef
{
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(I* service) : _service(service)
    {
        if (auto* object = dynamic_cast<Object*>(service); object != nullptr)
        {
            _life = object->LifeId();
            _isObject = true;
        }
    }

    I* Get() const
    {
        return _service != nullptr && (!_isObject || Detail::LifeTable::IsAlive(_life)) ? _service : nullptr;
    }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset()
    {
        _service = nullptr;
        _life = {};
        _isObject = false;
    }

private:
    I* _service = nullptr;
    Detail::LifeId _life;
    bool _isObject = false;
};

} // namespace Engine
