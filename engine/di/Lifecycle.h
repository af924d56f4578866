#pragma once
// Interfaces through which services join their container's lists: initialised after the
// context has injected its objects, ticked by the context's kernel, disposed when the
// context ends. Main thread only.

namespace Engine
{

class IInitializable
{
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class IDisposable
{
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

class ITickable
{
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class IFixedTickable
{
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

class ILateTickable
{
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

// Lists the interfaces a class is bound to by BindInterfacesTo / BindInterfacesAndSelfTo:
// declare `using Interfaces = Engine::TypeList<IFoo, IBar>;` in the class.
template <typename... T> struct TypeList
{
};

} // namespace Engine
