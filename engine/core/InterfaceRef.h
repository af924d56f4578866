#pragma once
// A reference to a service held through one of its interfaces, which reads false once the object behind it
// is destroyed when that object is an engine object (a component bound into a container, say); a plain
// service object is taken to outlive its users. Hold this for injected interfaces that scene objects may
// implement, so teardown order never leaves a dangling pointer. Main thread only.

#include "engine/core/Object.h"

#include <memory>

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
            _life = object->LifeToken();
            _isObject = true;
        }
    }

    I* Get() const { return _service != nullptr && !(_isObject && _life.expired()) ? _service : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset()
    {
        _service = nullptr;
        _life.reset();
        _isObject = false;
    }

private:
    I* _service = nullptr;
    std::weak_ptr<void> _life;
    bool _isObject = false;
};

} // namespace Engine
